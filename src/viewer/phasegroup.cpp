/*
 * Builds the candidate voltage groups and records where their phases stand. Channel names are
 * first normalised by matchKey(), then offered to match(), which fills the index of the phase they
 * equal; the line-to-line names are spliced from the phase names.
 */
#include "viewer/phasegroup.h"

#include <QStringList>

PhaseGroup::PhaseGroup(
    int indexA, const QString& nameA, int indexB, const QString& nameB, int indexC, const QString& nameC)
    : indexA(indexA)
    , nameA(nameA)
    , indexB(indexB)
    , nameB(nameB)
    , indexC(indexC)
    , nameC(nameC)
{
}

QString PhaseGroup::nameAB() const
{
    // The first two characters of one name and all but the first of the next, so the suffix
    // appears once: UA1 and UB1 give UAB1.
    return nameA.left(2) + nameB.mid(1);
}

QString PhaseGroup::nameBC() const
{
    return nameB.left(2) + nameC.mid(1);
}

QString PhaseGroup::nameCA() const
{
    return nameC.left(2) + nameA.mid(1);
}

void PhaseGroup::match(const QString& key, int index)
{
    // Whole keys are compared, so UA1 does not fill UA. A repeated key overwrites the earlier
    // index.
    if (key == nameA)
        indexA = index;
    else if (key == nameB)
        indexB = index;
    else if (key == nameC)
        indexC = index;
}

QString PhaseGroup::matchKey(const QString& channelName)
{
    QString key = channelName.toUpper();
    key.remove(QLatin1Char(' '));
    return key;
}

QVector<PhaseGroup> PhaseGroup::standardGroups()
{
    QVector<PhaseGroup> groups;
    for (const char* phases : { "ABC", "RST" }) {
        const QString a = QStringLiteral("U") + QLatin1Char(phases[0]);
        const QString b = QStringLiteral("U") + QLatin1Char(phases[1]);
        const QString c = QStringLiteral("U") + QLatin1Char(phases[2]);
        QStringList suffixes = { QString(), QStringLiteral("H"), QStringLiteral("L") };
        for (int n = 1; n <= 4; ++n)
            suffixes << QString::number(n);
        // An index of -1 means not found, so a group is complete only after all three phases have
        // matched.
        for (const QString& suffix : suffixes)
            groups.append(PhaseGroup(-1, a + suffix, -1, b + suffix, -1, c + suffix));
    }
    return groups;
}
