/*
 * Fills a reorderable list with the names of the value kinds and turns the row order back into
 * kind numbers through a name-to-kind map.
 */
#include "viewer/comtradesettingsdialog.h"

#include "comtrade/core/wavecalculations.h"

ComtradeSettingsDialog::ComtradeSettingsDialog(QWidget* parent)
    : ReorderListDialog(
        tr("Comtrade Settings"), QStringLiteral(":/icon/comtrade-setting.png"), tr("Drag to reorder values."), parent)
{
    for (int kind = 0; kind < TValueKindCount; ++kind) {
        m_kinds << kind;
        // Names must differ: two kinds sharing one would share an entry, and the later would win.
        m_kindByText.insert(tValueKindName(kind), kind);
    }
    fillList();
}

void ComtradeSettingsDialog::fillList()
{
    QStringList texts;
    for (int kind : qAsConst(m_kinds))
        texts << tValueKindName(kind);
    setRowTexts(texts);
}

QList<int> ComtradeSettingsDialog::kindOrder() const
{
    QList<int> order;
    for (const QString& text : rowTexts())
        order << m_kindByText.value(text, 0);
    return order;
}
