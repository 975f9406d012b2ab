#pragma once

#include <QString>
#include <QTemporaryDir>

// A private application folder for one test process: config.ini lives in it, it is the working
// directory (so logs/ goes there too), and TMPDIR points into it (so local-socket names do not
// meet another test's). Create it before the first use of SettingsManager. It also registers the
// program's resource bundle, so icons, style sheet and translations open as in the program.
class TestAppFolder
{
public:
    TestAppFolder();
    ~TestAppFolder();

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_oldCwd;
};
