#pragma once

#include <QString>
#include <QVector>

// One three-phase voltage group of a recording being opened: where its phase channels stand in the
// channel list and where the line-to-line channels derived from them were added.
struct PhaseGroup
{
    PhaseGroup(int indexA, const QString& nameA, int indexB, const QString& nameB, int indexC, const QString& nameC);

    bool complete() const { return indexA >= 0 && indexB >= 0 && indexC >= 0; }
    // Names of the derived channels, formed from the phase names: UA, UB -> UAB; UBH, UCH -> UBCH.
    QString nameAB() const;
    QString nameBC() const;
    QString nameCA() const;
    // Offers a channel's match key (upper case, no spaces); the first phase name it equals takes index.
    void match(const QString& key, int index);

    // The fourteen groups in search order: UA/UB/UC, the H, L and 1 to 4 variants, then the same of
    // UR/US/UT.
    static QVector<PhaseGroup> standardGroups();
    static QString matchKey(const QString& channelName);

    int indexA;
    QString nameA;
    int indexB;
    QString nameB;
    int indexC;
    QString nameC;
    int indexAB = -1;
    int indexBC = -1;
    int indexCA = -1;
};
