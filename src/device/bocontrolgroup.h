/*
 * Holds a description and an ordered list of controls by value. The group has its own copies, so
 * changing a control after passing it to addControl does not change the group.
 */
#pragma once

#include "device/bocontrol.h"

#include <QList>
#include <QString>

class BOControlGroup
{
public:
    BOControlGroup() = default;
    BOControlGroup(const QString& desc, const QList<BOControl>& controls);

    QString description() const { return m_desc; }
    void setDescription(const QString& desc) { m_desc = desc; }
    // A copy: store a changed list back with setControls.
    QList<BOControl> controls() const { return m_controls; }
    void setControls(const QList<BOControl>& controls) { m_controls = controls; }
    void addControl(const BOControl& control) { m_controls.append(control); }

    QString toString() const;

private:
    QString m_desc;
    QList<BOControl> m_controls;
};
