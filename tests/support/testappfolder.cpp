#include "support/testappfolder.h"

#include "app/settingsmanager.h"
#include "resources/torvresources.h"

#include <QDir>

TestAppFolder::TestAppFolder()
    : m_oldCwd(QDir::currentPath())
{
    initTorvResources();
    SettingsManager::setFilePathForTesting(m_dir.filePath("config.ini"));
    QDir::setCurrent(m_dir.path());
    QDir(m_dir.path()).mkpath("tmp");
    qputenv("TMPDIR", m_dir.filePath("tmp").toLocal8Bit());
}

TestAppFolder::~TestAppFolder()
{
    // The store writes what it still holds now, not at the process's exit, when it would make the
    // folder anew after it was removed and leave it behind.
    SettingsManager::instance()->sync();
    QDir::setCurrent(m_oldCwd);
}
