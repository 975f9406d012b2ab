#pragma once

#include <QObject>
#include <QStringList>

// Records the text of every tool tip shown while it lives, as the user saw each appear. A tip shown
// right after the focus moved may be closed again at once by the headless platform; its showing is
// what a test checks.
class TipRecorder : public QObject
{
public:
    TipRecorder();
    ~TipRecorder() override;

    QStringList tips() const { return m_tips; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QStringList m_tips;
};
