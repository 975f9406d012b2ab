#pragma once

#include <QDialog>

// Help > About: product name, version with source revision, release date, the edition's logo and
// the product lines of the firm.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);

    // The edition logo of the resource bundle: ":/logo.png" when present, else the first image of
    // the bundle's root whose name starts with "logo"; empty when there is none.
    static QString logoResource();
};
