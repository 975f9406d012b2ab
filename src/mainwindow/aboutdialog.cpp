/*
 * Builds a fixed column of labels in the constructor: logo, product name, version, release date
 * and contact lines. The version and revision come from Startup, the date from a constant here,
 * and the logo from whatever image the resource bundle carries, so one dialog serves bundles with
 * different logos.
 */
#include "mainwindow/aboutdialog.h"

#include "appgui/startup.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
// Shown as it stands, not formatted for the user's locale.
const char kReleaseDate[] = "2026-06-08";
} // namespace

QString AboutDialog::logoResource()
{
    if (QFile::exists(QStringLiteral(":/logo.png")))
        return QStringLiteral(":/logo.png");
    // Sorted by name, so the pick is the same on each run when several files match: "logo_a.png"
    // wins over "logo_b.png".
    const QStringList logos
        = QDir(QStringLiteral(":/")).entryList({ QStringLiteral("logo*") }, QDir::Files, QDir::Name);
    return logos.isEmpty() ? QString() : QStringLiteral(":/") + logos.first();
}

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowIcon(QIcon(QStringLiteral(":/icon/about.png")));
    setWindowTitle(tr("About"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 6, 20, 6);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logoLabel"));
    const QPixmap pixmap(logoResource());
    // Without a usable image the label stays in the layout, empty. Otherwise the image is fitted
    // into 227 by 60 with its proportions kept: one of 400 by 240 is scaled by 0.25 to 100 by 60.
    if (!pixmap.isNull())
        logo->setPixmap(pixmap.scaled(QSize(227, 60), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    layout->addWidget(logo);

    layout->addWidget(new QLabel(QStringLiteral("<h2>%1</h2>").arg(tr("TORV Online Debugging Software")), this));
    layout->addWidget(new QLabel(
        QStringLiteral("%1: %2-%3")
            .arg(tr("Version"), QLatin1String(Startup::kVersion), QString::fromLatin1(Startup::kCommit).toUpper()),
        this));
    layout->addWidget(new QLabel(QStringLiteral("%1: %2").arg(tr("Release Date"), QLatin1String(kReleaseDate)), this));

    layout->addWidget(new QLabel(tr("Varkel Electric Co., Ltd."), this));
    auto* web
        = new QLabel(QStringLiteral("<a href=\"https://www.varkel.example.com\">www.varkel.example.com</a>"), this);
    web->setTextFormat(Qt::RichText);
    // A click opens the link through the desktop's handler; without this the label would only emit
    // linkActivated().
    web->setOpenExternalLinks(true);
    layout->addWidget(web);
    layout->addWidget(new QLabel(tr("E-mail: %1").arg(QStringLiteral("support@varkel.example.com")), this));
    layout->addWidget(new QLabel(tr("Copyright © 2026 Varkel Electric Co., Ltd. All rights reserved."), this));

    resize(500, 300);
}
