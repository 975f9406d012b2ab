/*
 * Sees every event of the application through a filter on qApp, so the application object must
 * exist before the recorder and outlive it.
 */
#include "support/tiprecorder.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

TipRecorder::TipRecorder()
{
    qApp->installEventFilter(this);
}

TipRecorder::~TipRecorder()
{
    qApp->removeEventFilter(this);
}

bool TipRecorder::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::Show && object->objectName() == QLatin1String("qtooltip_label")) {
        if (const auto* label = qobject_cast<const QLabel*>(object))
            m_tips << label->text();
    }
    // Passes the event on to its receiver.
    return false;
}
