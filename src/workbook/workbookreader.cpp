/*
 * Follows an .xlsx package's relationships from the root to the workbook part, its worksheets and
 * its shared strings, and turns them into text. open() gathers the sheet names, sheet paths and
 * strings; sheet() relies on them, parsing one worksheet per call and looking its strings up by
 * position. Parts come through openPart(), which bounds their size, and takeEntry() bounds how
 * much is parsed, with one count running from open() through the later sheet() calls. Failures are
 * recorded by fail(), whose false the callers pass on.
 */
#include "workbook/workbookreader.h"

#include "workbook/partdevice.h"
#include "workbook/workbooklibrary.h"
#include "workbook/workbooklimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

namespace {
const QString WorkbookPartDefault = QStringLiteral("xl/workbook.xml");

// The largest part read. The workbooks this program reads are a small fraction of it; the cap
// keeps a package whose parts inflate far beyond their compressed size (a few megabytes can hold
// gigabytes of blanks, which the XML reader would take as one text) from exhausting memory. The
// sizes a package declares are not trusted: the inflated bytes are counted. Sheets and shared
// strings are parsed as they inflate, never held whole.
constexpr qint64 MaxPartSize = 64 * 1024 * 1024;

// The part a relationship points to: targets are relative to the folder of the part that owns
// the relationship unless they start with "/".
QString resolveTarget(const QString& baseFolder, const QString& target)
{
    QString path = target.startsWith('/') ? target.mid(1) : baseFolder + '/' + target;
    path = QDir::cleanPath(path);
    // Steps above the package root are dropped: "xl" with "../../a.xml" cleans to "../a.xml" and
    // gives "a.xml".
    while (path.startsWith(QLatin1String("../")))
        path.remove(0, 3);
    // An empty base folder, as for the package relationships, puts a slash before the target; part
    // paths are kept without one.
    if (path.startsWith('/'))
        path.remove(0, 1);
    return path;
}

QString folderOf(const QString& partPath)
{
    const int slash = partPath.lastIndexOf('/');
    return slash < 0 ? QString() : partPath.left(slash);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; a part at the root, "a.xml", gives
// "_rels/a.xml.rels".
QString relationshipsOf(const QString& partPath)
{
    const QString folder = folderOf(partPath);
    const QString name = partPath.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + '/') + QStringLiteral("_rels/") + name + QStringLiteral(".rels");
}

// The target stays as written in the file; open() resolves it against the folder of the owning
// part.
struct Relationship
{
    QString type;
    QString target;
};

// Id -> relationship of one .rels part.
QHash<QString, Relationship> parseRelationships(const QByteArray& xml)
{
    // A parse error is not reported: the relationships read before it are returned. Of two with
    // the same id the later one stays.
    QHash<QString, Relationship> result;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        // An external target lies outside the package, so there is no part to open for it.
        if (attributes.value(QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        result.insert(attributes.value(QLatin1String("Id")).toString(),
            { attributes.value(QLatin1String("Type")).toString(),
                attributes.value(QLatin1String("Target")).toString() });
    }
    return result;
}

// Cell text may carry characters XML cannot hold as _xHHHH_.
QString decodeEscapes(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString result;
    result.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        // An escape is seven characters long, from i to i + 6, with its four hex digits at i + 2
        // to i + 5.
        if (i + 6 < text.size() && text.at(i) == '_' && text.at(i + 1) == 'x' && text.at(i + 6) == '_') {
            bool ok = false;
            const ushort code = text.midRef(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                result.append(QChar(code));
                // Skipping the whole escape keeps its result from being scanned again:
                // "_x005F_x0041_" becomes "_x0041_" and not "A", which is how WorkbookWriter keeps
                // text that looks like an escape.
                i += 7;
                continue;
            }
        }
        result.append(text.at(i));
        ++i;
    }
    return result;
}

// The text of a string item (<si> or <is>): the <t> of plain text or of every rich-text run
// (<r>), without phonetic runs (<rPh>). The reader stands on the item's start element and is left
// on its end element.
QString readStringItem(QXmlStreamReader& reader)
{
    QString text;
    int phoneticDepth = 0;
    // Counts the open elements, beginning with the item itself; its end element brings the count
    // to 0 and ends the loop.
    int depth = 1;
    while (depth > 0 && !reader.atEnd() && !reader.hasError()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (reader.name() == QLatin1String("rPh")) {
                ++phoneticDepth;
                ++depth;
            } else if (reader.name() == QLatin1String("t") && phoneticDepth == 0) {
                // This also consumes the end of the <t>, so depth must not be raised for it.
                text += reader.readElementText(QXmlStreamReader::IncludeChildElements);
            } else {
                ++depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (reader.name() == QLatin1String("rPh"))
                --phoneticDepth;
            --depth;
        }
    }
    return decodeEscapes(text);
}

// "BC12" -> column 55, row 12; false for anything else or outside Excel's grid.
bool parseCellReference(const QStringRef& ref, int* row, int* column)
{
    int i = 0;
    int col = 0;
    // Letters are digits from 1 to 26: B gives 2, then C gives 2 * 26 + 3 = 55.
    while (i < ref.size() && ref.at(i).isLetter() && ref.at(i).unicode() < 128) {
        col = col * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1);
        // Tested at every letter, so that a long run of letters is refused before col can
        // overflow.
        if (col > WorkbookLimits::MaxColumns)
            return false;
        ++i;
    }
    // Both halves are needed: "12" has no letters and "BC" no row.
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    // The outputs are set only after the row passes too, so on false the caller's values are
    // unchanged.
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1 || r > WorkbookLimits::MaxRows)
        return false;
    *row = r;
    *column = col;
    return true;
}

// Normalizes a stored number, so that "1.50" reads "1.5"; text that is no number, an empty one
// included, is returned as it is.
QString numberText(const QString& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? QVariant(number).toString() : value;
}
} // namespace

WorkbookReader::WorkbookReader() = default;
WorkbookReader::~WorkbookReader() = default;

// Returns false so that a caller can record the error and leave in one statement. A later failure
// replaces an earlier one.
bool WorkbookReader::fail(Error error, const QString& text)
{
    m_error = error;
    m_errorString = text;
    return false;
}

// Without a flag nothing is ever cancelled. The relaxed load is enough because the flag hands over
// no other data.
bool WorkbookReader::stopIfCancelled()
{
    if (!m_cancel || m_cancel->loadRelaxed() == 0)
        return false;
    fail(Cancelled, QStringLiteral("Cancelled"));
    return true;
}

bool WorkbookReader::takeEntry()
{
    if (stopIfCancelled())
        return false;
    // Counted before the comparison: with a limit of 3 the third entry is taken and the fourth
    // fails. Reading the same sheet twice counts its entries twice.
    if (++m_entries > m_entryLimit)
        return fail(TooManyEntries,
            QStringLiteral("The workbook holds more than %1 strings, rows and cells").arg(m_entryLimit));
    return true;
}

WorkbookPackage::ReadResult WorkbookReader::openPart(const QString& path, std::unique_ptr<PartDevice>* device)
{
    device->reset();
    // Leaves at once, as the end of the function would put NotWorkbook over the Cancelled just
    // recorded.
    if (stopIfCancelled())
        return WorkbookPackage::Unreadable;
    WorkbookPackage::ReadResult result = WorkbookPackage::Unreadable;
    std::unique_ptr<QIODevice> inflated(m_package->openPart(path, MaxPartSize, &result));
    switch (result) {
    case WorkbookPackage::Read:
        // Read is returned only together with a device, so callers use the device without testing
        // it.
        if (inflated)
            device->reset(new PartDevice(std::move(inflated), MaxPartSize));
        else
            result = WorkbookPackage::Unreadable;
        break;
    // No error is recorded here: the caller knows whether the part is optional.
    case WorkbookPackage::Missing:
        break;
    case WorkbookPackage::TooLarge:
        tooLarge(path);
        break;
    case WorkbookPackage::Unreadable:
        break;
    }
    if (result == WorkbookPackage::Unreadable)
        fail(NotWorkbook, QStringLiteral("Cannot read part %1").arg(path));
    return result;
}

bool WorkbookReader::tooLarge(const QString& path)
{
    return fail(NotWorkbook, QStringLiteral("Part %1 is larger than %2 bytes").arg(path).arg(MaxPartSize));
}

WorkbookPackage::ReadResult WorkbookReader::readPart(const QString& path, QByteArray* data)
{
    data->clear();
    std::unique_ptr<PartDevice> device;
    const WorkbookPackage::ReadResult result = openPart(path, &device);
    if (result != WorkbookPackage::Read)
        return result;
    // A damaged deflate stream ends in a failed read, not in atEnd(); what was read then fails to parse.
    *data = device->readAll();
    // The limit can also be met during the read itself. The data is then cut short and must not
    // reach a parser.
    if (device->exceeded()) {
        data->clear();
        tooLarge(path);
        return WorkbookPackage::TooLarge;
    }
    return result;
}

bool WorkbookReader::open(const QString& path)
{
    // Everything from an earlier workbook goes first, so one reader can open several in turn. The
    // entry limit and the cancel flag stay as set.
    m_package.reset();
    m_error = NoError;
    m_errorString.clear();
    m_sheetNames.clear();
    m_sheetPaths.clear();
    m_sharedStrings.clear();
    m_entries = 0;

    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return fail(FileNotFound, QStringLiteral("File not found: %1").arg(path));
    {
        // Tells an unreadable file from one that is no zip. The block closes the probe before the
        // package is opened.
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly))
            return fail(FileNotReadable,
                QStringLiteral("The file is in use or cannot be read: %1 (%2)").arg(path, probe.errorString()));
    }
    QString why;
    // Asked for after the file checks, so a missing file is reported as such even where the
    // library cannot be loaded.
    WorkbookBackend* backend = WorkbookLibrary::backend(&why);
    if (!backend)
        return fail(NoLibrary, why);
    m_package.reset(backend->openPackage(path));
    if (!m_package)
        return fail(NotZip, QStringLiteral("The file is not a zip package: %1").arg(path));

    // The package relationships name the workbook part; older writers are found at the usual place.
    QString workbookPath;
    QByteArray xml;
    WorkbookPackage::ReadResult read = readPart(QStringLiteral("_rels/.rels"), &xml);
    if (read == WorkbookPackage::Read) {
        const QHash<QString, Relationship> rels = parseRelationships(xml);
        for (const Relationship& rel : rels) {
            // Only the end of the type is compared, because the strict and transitional forms of
            // the format put different URIs before it.
            if (rel.type.endsWith(QLatin1String("/officeDocument"))) {
                workbookPath = resolveTarget(QString(), rel.target);
                break;
            }
        }
    } else if (read != WorkbookPackage::Missing) {
        // An optional part that is there but cannot be read fails the package.
        return false;
    }
    if (workbookPath.isEmpty())
        workbookPath = WorkbookPartDefault;
    read = readPart(workbookPath, &xml);
    if (read == WorkbookPackage::Missing)
        return fail(
            NotWorkbook, QStringLiteral("The file is not an Excel workbook: part %1 is missing").arg(workbookPath));
    if (read != WorkbookPackage::Read)
        return false;

    // The name and the target of a sheet are in different parts; the relationship id joins them
    // once the workbook's relationships are read.
    struct SheetEntry
    {
        QString name;
        QString relationshipId;
    };
    QList<SheetEntry> entries;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("sheet"))
            continue;
        if (!takeEntry())
            return false;
        SheetEntry entry;
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
            if (attribute.name() == QLatin1String("name") && attribute.namespaceUri().isEmpty())
                entry.name = attribute.value().toString();
            else if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
                entry.relationshipId = attribute.value().toString();
        }
        entries.append(entry);
    }
    if (reader.hasError())
        return fail(NotWorkbook,
            QStringLiteral("The workbook part %1 does not parse: %2").arg(workbookPath, reader.errorString()));

    QHash<QString, Relationship> rels;
    // Without this part no sheet can be located, and open() succeeds with an empty sheet list.
    read = readPart(relationshipsOf(workbookPath), &xml);
    if (read == WorkbookPackage::Read)
        rels = parseRelationships(xml);
    else if (read != WorkbookPackage::Missing)
        return false;
    const QString base = folderOf(workbookPath);
    for (const SheetEntry& entry : qAsConst(entries)) {
        const auto rel = rels.constFind(entry.relationshipId);
        // Chart sheets and dialog sheets hold no cells.
        if (rel == rels.constEnd() || !rel->type.endsWith(QLatin1String("/worksheet")))
            continue;
        // Both lists grow together, so one index serves for a sheet's name and its path.
        m_sheetNames.append(entry.name);
        m_sheetPaths.append(resolveTarget(base, rel->target));
    }

    QString sharedStringsPath;
    for (const Relationship& rel : qAsConst(rels)) {
        if (rel.type.endsWith(QLatin1String("/sharedStrings")))
            sharedStringsPath = resolveTarget(base, rel.target);
    }
    if (!sharedStringsPath.isEmpty() && !readSharedStrings(sharedStringsPath))
        return false;
    return true;
}

bool WorkbookReader::readSharedStrings(const QString& path)
{
    std::unique_ptr<PartDevice> xml;
    const WorkbookPackage::ReadResult read = openPart(path, &xml);
    if (read == WorkbookPackage::Missing)
        return true; // a dangling relationship: no shared strings
    if (read != WorkbookPackage::Read)
        return false;
    QXmlStreamReader reader(xml.get());
    while (!reader.atEnd() && !reader.hasError()) {
        // Tested at each token, since takeEntry() is reached only at a string item.
        if (stopIfCancelled())
            return false;
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            if (reader.name() == QLatin1String("sst")) {
                const int count = reader.attributes().value(QLatin1String("uniqueCount")).toInt();
                // The count comes from the file: only a plausible one is used to reserve.
                if (count > 0 && count < 1000000)
                    m_sharedStrings.reserve(count);
            } else if (reader.name() == QLatin1String("si")) {
                if (!takeEntry())
                    return false;
                // Appended even when empty: cells name a string by its position, and a skipped
                // item would shift those after it.
                m_sharedStrings.append(readStringItem(reader));
            }
        }
    }
    // Comes before the parse error, because a part cut off at the limit leaves unfinished XML and
    // would be reported as one that does not parse.
    if (xml->exceeded())
        return tooLarge(path);
    if (reader.hasError())
        return fail(
            NotWorkbook, QStringLiteral("The shared strings %1 do not parse: %2").arg(path, reader.errorString()));
    return true;
}

WorkbookSheet WorkbookReader::sheet(int index)
{
    WorkbookSheet result;
    // sheetIndex() gives -1 for an unknown name, which ends here as a null sheet.
    if (!m_package || index < 0 || index >= m_sheetPaths.size())
        return result;
    const QString path = m_sheetPaths.at(index);
    std::unique_ptr<PartDevice> xml;
    const WorkbookPackage::ReadResult read = openPart(path, &xml);
    if (read == WorkbookPackage::Missing) {
        fail(NotWorkbook, QStringLiteral("The sheet %1 is missing its part %2").arg(m_sheetNames.at(index), path));
        return result;
    }
    if (read != WorkbookPackage::Read)
        return result;

    result.m_name = m_sheetNames.at(index);
    QXmlStreamReader reader(xml.get());
    // The position last read. Starting from 0 puts a first row or cell without a reference at 1.
    int row = 0;
    int column = 0;
    while (!reader.atEnd() && !reader.hasError()) {
        if (stopIfCancelled())
            return WorkbookSheet();
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringRef name = reader.name();
        if (name == QLatin1String("row")) {
            // Rows and cells without a reference follow the one before. A row that would follow the
            // grid's last one lies outside it, and its cells are dropped, as the writer drops them.
            if (!takeEntry())
                return WorkbookSheet();
            bool ok = false;
            const int r = reader.attributes().value(QLatin1String("r")).toInt(&ok);
            row = ok && r >= 1 && r <= WorkbookLimits::MaxRows ? r : qMin(row + 1, WorkbookLimits::MaxRows + 1);
            column = 0;
        } else if (name == QLatin1String("c")) {
            // Every cell counts, with a value or without: millions of empty cells take as long.
            if (!takeEntry())
                return WorkbookSheet();
            // The copy must outlive the loop over the children: type refers to its text and is
            // used after the reader has moved on.
            const QXmlStreamAttributes attributes = reader.attributes();
            const QStringRef type = attributes.value(QLatin1String("t"));
            int r = 0;
            int c = 0;
            // A cell's own reference overrides the row's number, and the cells after it go on from
            // there: after C5, one without a reference is D5.
            if (parseCellReference(attributes.value(QLatin1String("r")), &r, &c)) {
                row = r;
                column = c;
            } else {
                ++column;
            }
            QString value;
            bool hasValue = false;
            // Consumes the cell up to its end element. A formula is skipped, so its cached value
            // is what is read.
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("v")) {
                    value = reader.readElementText();
                    hasValue = true;
                } else if (reader.name() == QLatin1String("is")) {
                    value = readStringItem(reader);
                    hasValue = true;
                } else {
                    reader.skipCurrentElement();
                }
            }
            // Tested only now, so that a cell without a value has still moved the position for the
            // next one.
            if (!hasValue || row < 1 || row > WorkbookLimits::MaxRows || column < 1
                || column > WorkbookLimits::MaxColumns)
                continue;
            QString text;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int i = value.toInt(&ok);
                // An index that names no shared string leaves the cell without a value.
                if (!ok || i < 0 || i >= m_sharedStrings.size())
                    continue;
                text = m_sharedStrings.at(i);
            } else if (type == QLatin1String("inlineStr")) {
                // Text from <is> was decoded by readStringItem(); a second pass would turn a
                // literal "_x0041_" into "A".
                text = value;
            } else if (type == QLatin1String("b")) {
                text = QVariant(value.trimmed() == QLatin1String("1")).toString();
            } else if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("d")) {
                text = decodeEscapes(value);
            } else {
                // A cell without a type holds a number.
                text = numberText(value);
            }
            result.setCell(row, column, text);
        }
    }
    if (xml->exceeded()) {
        tooLarge(path);
        return WorkbookSheet();
    }
    if (reader.hasError()) {
        fail(NotWorkbook,
            QStringLiteral("The sheet %1 does not parse: %2").arg(m_sheetNames.at(index), reader.errorString()));
        return WorkbookSheet();
    }
    // Cleared only after the whole part has parsed, so a sheet read in part is never handed out as
    // a valid one.
    result.m_null = false;
    return result;
}
