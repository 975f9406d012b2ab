#pragma once

#include <QFileDialog>

// Every save dialog of the program. Qt's file dialog on Linux adds no suffix from the filter, so a
// chosen name that does not end with the suffix of one of the dialog's filters gets the suffix of the
// selected filter ("report" or "BI DISPLAY_V1.00_<stamp>" become "....xlsx"); a name that ends with
// one keeps it. The suffix is added before the dialog closes, so that its question whether to replace
// an existing file is asked for the file that will be written. The columns of its file list and
// the side bar are as wide as their titles and names, and its file types are read whole: an open
// dialog switched to QFileDialog::AcceptOpen keeps that fit and takes the chosen name as it is.
class SaveFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    SaveFileDialog(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter);

    // In place of QFileDialog::getSaveFileName; an empty result means the user cancelled.
    static QString getSaveFileName(QWidget* parent,
        const QString& caption,
        const QString& proposed,
        const QString& filter,
        QFileDialog::Options options = QFileDialog::Options());

    // path with the suffix of selectedFilter ("Excel Files (*.xlsx)" gives ".xlsx") appended, unless
    // its file name ends, in any case, with the suffix of one of filters (";;"-separated).
    static QString withFilterSuffix(const QString& path, const QString& selectedFilter, const QString& filters);

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Qt sizes the file list's columns and the side bar of places for sample texts at the font; at a
    // large font or in a longer language their titles and names need more, and the dialog grows to it.
    void fitToContents();
    // The file types are read whole, with their suffixes: the dialog widens to the longest, within
    // room (the screen's width); where that is too narrow for them beside the Save and Cancel
    // buttons, the buttons go below them.
    void fitFileTypes(int room);
    // The folder's path whole, where room (the screen's width) allows; beyond, Qt elides it.
    void fitFolder(int room);
    // Moves the buttons from beside the name and the types to a row below; false when Qt's layout is
    // not the one expected or they are there already.
    bool placeButtonsBelow();

    QString m_filters;
};
