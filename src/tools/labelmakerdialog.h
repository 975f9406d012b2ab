/*
 * Joins a template choice to a set of text fields and exports both on OK; the const getters read
 * the current choice and texts without exporting.
 */
#pragma once

#include "tools/labeltemplate.h"

#include <QDialog>
#include <QList>
#include <QVector>

class QComboBox;
class QFormLayout;
class QLineEdit;

// The product-label maker: pick a product, type the label's lines, export a PDF.
class LabelMakerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LabelMakerDialog(QWidget* parent = nullptr);

    LabelTemplate currentTemplate() const;
    QString currentTemplateName() const;
    QStringList labelTexts() const;
    const QVector<LabelTemplate>& labelTemplates() const { return templates; }

public slots:
    void onTemplateChanged(int index);
    void onOkClicked();

private:
    void updateLabelFields(int count);

    QComboBox* templateCombo;
    QVector<LabelTemplate> templates;
    // Filled once and never shortened; fields beyond the template's line count are only hidden.
    QList<QLineEdit*> labelEdits;
    QWidget* formWidget;
    QFormLayout* formLayout;
};
