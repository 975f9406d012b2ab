#pragma once

#include <QAbstractTableModel>
#include <QRegularExpression>
#include <QStringList>

// The device's renameable binary-input names beside the names the user types: column 0 as the
// device reported them, column 1 editable. A new name that breaks the rule is red, a changed one
// yellow.
class DescRenameModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DescRenameModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setNames(const QStringList& names);
    QStringList newNames() const { return m_newNames; }
    void clear();

    // Checks the new names in row order and stops at the first bad one: longer than 10 characters,
    // or longer than fieldBytes once encoded in GB2312, sets *tooLong and returns false; a character
    // outside the allowed class clears *tooLong and returns false. All good: true, *tooLong untouched.
    bool validateNewNames(bool* tooLong, int fieldBytes = 20) const;
    bool allNamesValid() const;

    static constexpr int MaxCharacters = 10;
    static QByteArray encodedName(const QString& name);
    // The GB2312 bytes of as many whole characters of name as fit into fieldBytes.
    static QByteArray encodedName(const QString& name, int fieldBytes);

private:
    QStringList m_names;
    QStringList m_newNames;
    QRegularExpression m_validator;
};
