/*
 * Holds the device's names beside an editable copy, and checks and encodes that copy for the
 * write. Edits are stored even when invalid: the cell colour shows the problem at once, and
 * validateNewNames gives the verdict before a download. Lengths are counted both in characters and
 * in encoded bytes, since one character may take two bytes.
 */
#include "views/descrenamemodel.h"

#include <QBrush>
#include <QTextCodec>

namespace {
// Latin and Cyrillic letters, digits, white space and the marks the device's font has.
const QString kCharacterClass = QStringLiteral("[a-zA-Zа-яА-Я0-9Ёё\\s!@#%&*()_+\\-=;':\",.<>?]");
} // namespace

DescRenameModel::DescRenameModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_validator(QStringLiteral("^%1{1,10}$").arg(kCharacterClass))
{
}

QByteArray DescRenameModel::encodedName(const QString& name)
{
    // The codec is looked up once. If Qt has no GB2312 codec, the name is encoded as Latin-1.
    static QTextCodec* codec = QTextCodec::codecForName("GB2312");
    return codec ? codec->fromUnicode(name) : name.toLatin1();
}

QByteArray DescRenameModel::encodedName(const QString& name, int fieldBytes)
{
    QString fitting = name;
    QByteArray bytes = encodedName(fitting);
    // Never cut inside a two-byte character: drop whole characters until the rest fits.
    while (bytes.size() > fieldBytes && !fitting.isEmpty()) {
        // A character outside the basic plane occupies two QChars and must go as a pair. For a
        // 20-byte field, twelve Cyrillic letters (24 bytes) lose two and end at exactly 20.
        fitting.chop(fitting.size() >= 2 && fitting.at(fitting.size() - 1).isLowSurrogate() ? 2 : 1);
        bytes = encodedName(fitting);
    }
    return bytes;
}

int DescRenameModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_names.size();
}

int DescRenameModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant DescRenameModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.size())
        return QVariant();
    const int row = index.row();
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (index.column() == 0)
            return m_names.at(row);
        if (index.column() == 1)
            return m_newNames.value(row);
        return QVariant();
    }
    if (role == Qt::BackgroundRole && index.column() == 1) {
        const QString name = m_newNames.value(row);
        // Red comes before yellow, so a changed but invalid name shows red. An empty name is
        // invalid too, as the pattern needs at least one character.
        if (!m_validator.match(name).hasMatch())
            return QBrush(Qt::red);
        if (name != m_names.at(row))
            return QBrush(Qt::yellow);
    }
    return QVariant();
}

bool DescRenameModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != 1 || index.row() >= m_newNames.size())
        return false;
    m_newNames[index.row()] = value.toString();
    // The background is reported with the text because the colour is derived from it.
    emit dataChanged(index, index, { Qt::DisplayRole, Qt::BackgroundRole });
    return true;
}

Qt::ItemFlags DescRenameModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == 1)
        return Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

QVariant DescRenameModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return QString::number(section + 1);
    if (section == 0)
        return tr("Name");
    if (section == 1)
        return tr("New Name");
    return QVariant();
}

void DescRenameModel::setNames(const QStringList& names)
{
    beginResetModel();
    m_names = names;
    // Both columns start out equal, so yellow marks just the names edited since the last load.
    m_newNames = names;
    endResetModel();
}

void DescRenameModel::clear()
{
    beginResetModel();
    m_names.clear();
    m_newNames.clear();
    endResetModel();
}

// Stops at the first bad name. tooLong is written only on failure, and an empty list is valid.
bool DescRenameModel::validateNewNames(bool* tooLong, int fieldBytes) const
{
    static const QRegularExpression allowed(QStringLiteral("^%1+$").arg(kCharacterClass));
    for (const QString& name : m_newNames) {
        // Length is tested first, so a name that is both too long and has a wrong character counts
        // as too long. Six Cyrillic letters take 12 bytes and fail a 10-byte field despite their
        // number.
        if (name.size() > MaxCharacters || encodedName(name).size() > fieldBytes) {
            if (tooLong)
                *tooLong = true;
            return false;
        }
        // The pattern sets no upper length, since that was tested above; an empty name fails here
        // and is reported as a character error.
        if (!allowed.match(name).hasMatch()) {
            if (tooLong)
                *tooLong = false;
            return false;
        }
    }
    return true;
}

// Checks characters and a length of 1 to 10 only, not the encoded size, so it can accept a name
// that validateNewNames rejects for a narrow field.
bool DescRenameModel::allNamesValid() const
{
    for (const QString& name : m_newNames) {
        if (!m_validator.match(name).hasMatch())
            return false;
    }
    return true;
}
