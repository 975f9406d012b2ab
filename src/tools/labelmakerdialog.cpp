/*
 * Lets the user pick a built-in label template, fill in its lines and export them as a PDF. The
 * index chosen in the combo box decides how many text fields show and, on OK, which template is
 * printed, so the combo entries and the template list must keep the same order. OK collects the
 * trimmed texts, asks for a file name, hands everything to LabelRenderer and offers to open the
 * finished file.
 */
#include "tools/labelmakerdialog.h"

#include "tools/labelrenderer.h"
#include "widgets/autoclosedialog.h"
#include "widgets/pdfopener.h"
#include "widgets/savefiledialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The number of fields created, and so the most lines a template can use here: labelTexts cuts a
// larger line count down to the fields that exist.
constexpr int MaxFields = 20;

// The name doubles as the file name of the background picture, so a new template needs a matching
// jpg under :/label/ in the resources. The size is that of one copy, not of all columns together.
LabelTemplate makeTemplate(const char* name, int columns, int lines, int textY, double widthMm, double heightMm)
{
    LabelTemplate t;
    t.name = QString::fromLatin1(name);
    t.imagePath = QStringLiteral(":/label/%1.jpg").arg(t.name);
    t.columns = columns;
    t.lines = lines;
    t.columnGap = 10;
    t.textX = 18;
    t.textY = textY;
    t.lineStep = 60;
    t.widthMm = widthMm;
    t.heightMm = heightMm;
    return t;
}
} // namespace

LabelMakerDialog::LabelMakerDialog(QWidget* parent)
    : QDialog(parent)
    , templateCombo(new QComboBox(this))
    , formWidget(new QWidget)
    , formLayout(new QFormLayout(formWidget))
{
    setWindowIcon(QIcon(QStringLiteral(":/icon/labels.png")));
    setWindowTitle(tr("Label Maker"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumSize(400, 320);

    // The line count covers all columns together: L2 spreads its 10 lines over two columns, five
    // in each.
    templates = { makeTemplate("L1", 1, 8, 50, 17, 65.2), makeTemplate("L2", 2, 10, 60, 16, 45),
        makeTemplate("L3", 1, 10, 60, 17, 83) };

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Product Name:"), this));
    templateCombo->setObjectName(QStringLiteral("templateCombo"));
    for (const LabelTemplate& t : qAsConst(templates))
        templateCombo->addItem(QStringLiteral("%1").arg(t.name));
    top->addWidget(templateCombo);
    top->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(formWidget);
    // Fills the form for the first entry by hand, because the combo box is not connected to its
    // slot yet.
    updateLabelFields(templates.first().lines);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* ok = new QPushButton(QIcon(QStringLiteral(":/icon/check")), tr("OK"), this);
    auto* cancel = new QPushButton(QIcon(QStringLiteral(":/icon/close")), tr("Cancel"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    ok->setMinimumWidth(80);
    cancel->setMinimumWidth(80);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &LabelMakerDialog::onOkClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the combo box is filled: the first item added becomes the current one, and
    // the signal for it would otherwise reach the slot during construction.
    connect(templateCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &LabelMakerDialog::onTemplateChanged);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(scroll);
    layout->addLayout(bottom);
}

// Creates the full set of fields on the first call and afterwards only shows or hides them, so
// typed text survives a switch to a shorter template and back. With a count of 8, fields 1 to 8
// show and 9 to 20 are hidden.
void LabelMakerDialog::updateLabelFields(int count)
{
    if (!formLayout)
        return;
    while (labelEdits.size() < MaxFields) {
        auto* edit = new QLineEdit(formWidget);
        edit->setObjectName(QStringLiteral("labelEdit%1").arg(labelEdits.size() + 1));
        formLayout->addRow(tr("Label %1:").arg(labelEdits.size() + 1), edit);
        labelEdits.append(edit);
    }
    for (int i = 0; i < labelEdits.size(); ++i) {
        const bool shown = i < count;
        labelEdits.at(i)->setVisible(shown);
        // The form layout holds the label as a widget of its own, so it has to be hidden along
        // with its field.
        if (QWidget* label = formLayout->labelForField(labelEdits.at(i)))
            label->setVisible(shown);
    }
}

void LabelMakerDialog::onTemplateChanged(int index)
{
    // A combo box reports -1 when nothing is selected, which leaves the fields as they are.
    if (index >= 0 && index < templates.size())
        updateLabelFields(templates.at(index).lines);
}

// Falls back to the first template when the index is out of range, and to a default one when the
// list is empty, so callers need no check of their own.
LabelTemplate LabelMakerDialog::currentTemplate() const
{
    if (templates.isEmpty()) {
        LabelTemplate empty;
        return empty;
    }
    const int index = templateCombo->currentIndex();
    return index >= 0 && index < templates.size() ? templates.at(index) : templates.first();
}

QString LabelMakerDialog::currentTemplateName() const
{
    return currentTemplate().name;
}

QStringList LabelMakerDialog::labelTexts() const
{
    QStringList texts;
    // Hidden fields may still hold text from a longer template; stopping at the template's line
    // count keeps it off the label.
    const int count = qMin(currentTemplate().lines, labelEdits.size());
    // Blank lines stay in the list as empty strings, so the texts after them keep their places on
    // the label.
    for (int i = 0; i < count; ++i)
        texts << labelEdits.at(i)->text().trimmed();
    return texts;
}

void LabelMakerDialog::onOkClicked()
{
    const LabelTemplate tpl = currentTemplate();
    const QStringList texts = labelTexts();
    // The list has an entry for blank fields too, so its length does not tell whether anything was
    // typed.
    const bool anyText = std::any_of(texts.cbegin(), texts.cend(), [](const QString& t) { return !t.isEmpty(); });
    if (!anyText) {
        AutoCloseDialog box(tr("Label Maker"), tr("Please enter at least one label."),
            QIcon(QStringLiteral(":/icon/warning.png")), 3, QString(), QString(), this);
        box.exec();
        return;
    }
    const QString proposed = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
        + QStringLiteral("/%1_labels.pdf").arg(tpl.name);
    const QString path = SaveFileDialog::getSaveFileName(this, tr("Export PDF"), proposed, tr("PDF Files (*.pdf)"));
    if (path.isEmpty())
        return;
    LabelRenderer renderer;
    renderer.setExportPdf(true);
    renderer.setExportPng(false);
    if (renderer.render(tpl, texts, path)) {
        AutoCloseDialog box(tr("Label Maker"),
            tr("PDF exported successfully:\n%1\n\nDo you want to print now?").arg(path),
            QIcon(QStringLiteral(":/icon/success.png")), 0, tr("Print"), tr("Later"), this);
        if (box.exec() == QDialog::Accepted)
            openPdfFile(this, path, tr("Labels Not Opened"),
                tr("No program for PDF files could open the labels. It is the file:\n%1"));
    } else {
        AutoCloseDialog box(tr("Label Maker"), tr("Failed to export PDF."), QIcon(QStringLiteral(":/icon/failure.png")),
            0, QString(), QString(), this);
        box.exec();
    }
}
