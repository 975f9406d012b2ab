// The one place that turns a peer address from a listener on both stacks into what the IP field and
// the status bar show.
#include "link/ipv4text.h"

#include <QtTest>

class TestIpv4Text : public QObject
{
    Q_OBJECT

private slots:
    void withoutMappedPrefix_data();
    void withoutMappedPrefix();
};

void TestIpv4Text::withoutMappedPrefix_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");
    QTest::newRow("mapped IPv4") << "::ffff:198.51.100.2"
                                 << "198.51.100.2";
    QTest::newRow("prefix in capitals") << "::FFFF:198.51.100.2"
                                        << "198.51.100.2";
    QTest::newRow("plain IPv4") << "198.51.100.2"
                                << "198.51.100.2";
    QTest::newRow("IPv6 keeps every group") << "fe80::1"
                                            << "fe80::1";
    QTest::newRow("prefix before no IPv4 address") << "::ffff:1"
                                                   << "::ffff:1";
    QTest::newRow("empty") << ""
                           << "";
}

void TestIpv4Text::withoutMappedPrefix()
{
    QFETCH(QString, address);
    QTEST(Ipv4Text::withoutMappedPrefix(address), "shown");
}

QTEST_GUILESS_MAIN(TestIpv4Text)
#include "tst_ipv4text.moc"
