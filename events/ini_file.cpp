#include "events/ini_file.h"

#include <QFile>

#include <algorithm>
#include <cctype>

#include "events/date_text.h"
#include "events/text_codec.h"
#include "events/whole_file.h"
#include "platform/app_error.h"
#include "platform/regular_file.h"

namespace vorundix {

namespace {

std::string fold(const std::string& s)
{
    std::string out = s;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Blanks around a part of a line: its place once they are left out.
std::pair<size_t, size_t> trimmedSpan(std::string_view text, size_t begin, size_t end)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return {begin, end - begin};
}

std::string trim(const std::string& s)
{
    const auto [at, length] = trimmedSpan(s, 0, s.size());
    return s.substr(at, length);
}

// A value is one line: line breaks inside it would make new keys or sections.
std::string oneLine(std::string value)
{
    std::replace_if(
        value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return value;
}

}  // namespace

class IniFileParser {
public:
    // `lineCounts`: the lines before the first section, then those of each section, as far as
    // they are known; each section is given room for its lines at once, not moved as it grows.
    explicit IniFileParser(std::vector<size_t> lineCounts) : m_lineCounts(std::move(lineCounts))
    {
        reserveLines();
    }
    void addLine(std::string_view raw, bool ended);
    IniFile finish();

private:
    using Eol = IniFile::Eol;
    using Line = IniFile::Line;
    using Section = IniFile::Section;
    void reserveLines();

    IniFile m_ini;
    std::vector<Line>* m_lines = &m_ini.m_preamble;
    std::vector<size_t> m_lineCounts;
    size_t m_part = 0;  // the preamble, then the sections in turn
    int m_crlf = 0, m_lf = 0;
};

void IniFileParser::reserveLines()
{
    if (m_part < m_lineCounts.size())
        m_lines->reserve(m_lineCounts[m_part]);
    ++m_part;
}

namespace {

// Lines before the first section header, then those under each header: a quick count ahead
// of the parse, which tells it how much room each section takes.
std::vector<size_t> countLines(std::string_view all)
{
    all = skipByteOrderMarks(all);
    std::vector<size_t> counts{0};
    for (size_t begin = 0; begin < all.size();) {
        const size_t newline = all.find('\n', begin);
        const size_t end = newline == std::string_view::npos ? all.size() : newline;
        const size_t first = all.find_first_not_of(" \t", begin);
        if (first < end && all[first] == '[')
            counts.push_back(0);
        else
            ++counts.back();
        begin = end + 1;
    }
    return counts;
}

// Read ahead through a mapping, when the file can be mapped; without it the parse just grows.
std::vector<size_t> countLines(QFile& file)
{
    const qint64 size = file.size();
    uchar* data = size > 0 ? file.map(0, size) : nullptr;
    if (!data)
        return {};
    std::vector<size_t> counts =
        countLines(std::string_view(reinterpret_cast<const char*>(data), size_t(size)));
    file.unmap(data);
    return counts;
}

// Hands each line of the file to `take(line without its line feed, whether it had one)`,
// reading it in blocks: a large file is never held whole beside what is made of it, and a
// line is copied only when it runs over from one block into the next.
template <class Take>
void readLines(QFile& file, Take take)
{
    constexpr qint64 kBlock = 256 * 1024;
    std::vector<char> block(static_cast<size_t>(kBlock));
    std::string carried;  // the start of a line that goes on in the next block
    bool first = true;
    const auto give = [&](std::string_view line, bool ended) {
        take(first ? skipByteOrderMarks(line) : line, ended);
        first = false;
    };
    for (qint64 got; (got = file.read(block.data(), kBlock)) > 0;) {
        std::string_view rest(block.data(), size_t(got));
        for (size_t newline; (newline = rest.find('\n')) != std::string_view::npos;) {
            if (carried.empty()) {
                give(rest.substr(0, newline), true);
            } else {
                carried.append(rest.substr(0, newline));
                give(carried, true);
                carried.clear();
            }
            rest.remove_prefix(newline + 1);
        }
        carried.append(rest);
    }
    if (!carried.empty())
        give(carried, false);
}

}  // namespace

IniFile IniFile::load(const QString& path)
{
    RegularFile source(path);
    if (!source.exists())
        return {};
    QFile file;
    if (!source.handTo(file))
        throw readError(path);
    IniFileParser parser(countLines(file));
    readLines(file, [&parser](std::string_view line, bool ended) { parser.addLine(line, ended); });
    return parser.finish();
}

namespace {

constexpr std::string_view kEolTexts[] = {"", "\n", "\r\n", "\r"};

std::string_view eolText(uint8_t eol) { return kEolTexts[eol]; }

}  // namespace

IniFile::Line IniFile::Line::keyLine(const std::string& name, const std::string& value, Eol eol)
{
    Line line{name + "=" + value, 0, uint32_t(name.size()), 0, 0, eol};
    const auto [at, length] = trimmedSpan(line.text, name.size() + 1, line.text.size());
    line.valueAt = uint32_t(at);
    line.valueLength = uint32_t(length);
    return line;
}

IniFile IniFile::parse(const QByteArray& raw)
{
    const QByteArray content = withoutByteOrderMark(raw);
    const std::string_view all(content.constData(), size_t(content.size()));
    IniFileParser parser(countLines(all));
    for (size_t begin = 0; begin < all.size();) {
        const size_t newline = all.find('\n', begin);
        const bool ended = newline != std::string_view::npos;
        const size_t end = ended ? newline : all.size();
        parser.addLine(all.substr(begin, end - begin), ended);
        begin = ended ? newline + 1 : all.size();
    }
    return parser.finish();
}

// One line of the file, without its line feed.
void IniFileParser::addLine(std::string_view raw, bool ended)
{
    Eol eol = ended ? Eol::Lf : Eol::None;
    if (!raw.empty() && raw.back() == '\r') {
        raw.remove_suffix(1);
        eol = ended ? Eol::CrLf : Eol::Cr;
    }
    m_crlf += eol == Eol::CrLf;
    m_lf += eol == Eol::Lf;
    std::string text = asUtf8(raw);
    const auto [first, length] = trimmedSpan(text, 0, text.size());
    if (length > 0 && text[first] == '[') {
        const size_t close = text.find(']', first);
        const size_t nameEnd = close == std::string::npos ? first + length : close;
        const auto [at, size] = trimmedSpan(text, first + 1, nameEnd);
        m_ini.m_sections.push_back({text.substr(at, size), std::move(text), eol, {}, {}});
        m_lines = &m_ini.m_sections.back().lines;
        reserveLines();
        return;
    }
    Line line{std::move(text), 0, 0, 0, 0, eol};
    const size_t eq = line.text.find('=');
    if (eq != std::string::npos && line.text[first] != ';') {
        const auto [keyAt, keyLength] = trimmedSpan(line.text, 0, eq);
        const auto [valueAt, valueLength] = trimmedSpan(line.text, eq + 1, line.text.size());
        line.keyAt = uint32_t(keyAt);
        line.keyLength = uint32_t(keyLength);
        line.valueAt = uint32_t(valueAt);
        line.valueLength = uint32_t(valueLength);
    }
    m_lines->push_back(std::move(line));
}

IniFile IniFileParser::finish()
{
    // Lines the program adds end as most of the file's lines do.
    if (m_crlf > 0 && m_crlf >= m_lf)
        m_ini.m_eol = Eol::CrLf;
    m_ini.indexSections();
    return std::move(m_ini);
}

const std::unordered_map<std::string, size_t>& IniFile::keyIndex(const Section& section)
{
    if (!section.indexed) {
        section.keyIndex.reserve(section.lines.size());
        for (size_t i = 0; i < section.lines.size(); ++i) {
            if (section.lines[i].keyLength > 0)
                section.keyIndex.emplace(fold(std::string(section.lines[i].key())), i);
        }
        section.indexed = true;
    }
    return section.keyIndex;
}

void IniFile::indexSections()
{
    m_sectionIndex.clear();
    for (size_t s = 0; s < m_sections.size(); ++s)
        m_sectionIndex.emplace(fold(m_sections[s].name), s);
}

const IniFile::Section* IniFile::findSection(const std::string& name) const
{
    const auto it = m_sectionIndex.find(fold(trim(name)));
    return it == m_sectionIndex.end() ? nullptr : &m_sections[it->second];
}

std::optional<std::string> IniFile::value(const std::string& section, const std::string& key) const
{
    const Section* s = findSection(section);
    if (!s)
        return std::nullopt;
    const auto& index = keyIndex(*s);
    const auto it = index.find(fold(trim(key)));
    if (it == index.end())
        return std::nullopt;
    return std::string(firstCharacters(s->lines[it->second].value(), kMaxValueLength));
}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& fallback) const
{
    return value(section, key).value_or(fallback);
}

long long IniFile::readInteger(const std::string& section, const std::string& key,
                               long long fallback) const
{
    const auto text = value(section, key);
    if (!text)
        return fallback;
    const auto value = parseInt32(*text);
    return value ? *value : fallback;
}

std::vector<std::string> IniFile::keys(const std::string& section) const
{
    std::vector<std::string> names;
    if (const Section* s = findSection(section)) {
        for (const Line& line : s->lines) {
            if (line.keyLength > 0)
                names.emplace_back(line.key());
        }
    }
    return names;
}

namespace {

// A key as rows are stored under: 1 to 9,999,999,999 in plain decimal.
std::optional<long long> rowNumber(std::string_view key)
{
    if (key.empty() || key.size() > 10 || key.front() == '0' ||
        key.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    long long number = 0;
    for (const char digit : key)
        number = number * 10 + (digit - '0');
    return number;
}

}  // namespace

std::vector<std::pair<long long, std::string_view>> IniFile::numberedValues(
    const std::string& section, long long last) const
{
    const Section* s = findSection(section);
    if (!s)
        return {};
    std::vector<std::pair<long long, size_t>> found;  // number, line
    for (size_t i = 0; i < s->lines.size(); ++i) {
        const auto number = rowNumber(s->lines[i].key());
        if (number && *number <= last)
            found.emplace_back(*number, i);
    }
    // A file the program wrote is in order already. Sorted by number, then line, the first of
    // equal keys stays.
    if (!std::is_sorted(found.begin(), found.end()))
        std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                found.end());
    std::vector<std::pair<long long, std::string_view>> values;
    values.reserve(found.size());
    for (const auto& [number, line] : found)
        values.emplace_back(number, firstCharacters(s->lines[line].value(), kMaxValueLength));
    return values;
}

bool IniFile::hasSection(const std::string& section) const { return findSection(section); }

IniFile::Section& IniFile::sectionForWrite(const std::string& name)
{
    const std::string folded = fold(trim(name));
    const auto it = m_sectionIndex.find(folded);
    if (it != m_sectionIndex.end())
        return m_sections[it->second];
    m_sections.push_back({trim(name), "[" + trim(name) + "]", m_eol, {}, {}});
    m_sectionIndex.emplace(folded, m_sections.size() - 1);
    return m_sections.back();
}

void IniFile::writeString(const std::string& section, const std::string& key,
                          const std::string& value)
{
    Section& s = sectionForWrite(section);
    const std::string name = trim(key);
    const std::string text = oneLine(value);
    keyIndex(s);
    const auto [it, added] = s.keyIndex.emplace(fold(name), s.lines.size());
    if (added) {
        s.lines.push_back(Line::keyLine(name, text, m_eol));
        return;
    }
    Line& line = s.lines[it->second];
    line = Line::keyLine(std::string(line.key()), text, line.eol);
}

void IniFile::eraseSection(const std::string& section)
{
    const auto it = m_sectionIndex.find(fold(trim(section)));
    if (it == m_sectionIndex.end())
        return;
    m_sections.erase(m_sections.begin() + std::ptrdiff_t(it->second));
    indexSections();
}

QByteArray IniFile::serialize() const
{
    std::string out;
    const auto put = [&](const std::string& text, Eol eol) {
        if (!out.empty() && out.back() != '\n')
            out += eolText(
                uint8_t(m_eol));  // a last line without an ending gets one before more follow
        out += text;
        out += eolText(uint8_t(eol));
    };
    for (const Line& line : m_preamble)
        put(line.text, line.eol);
    for (const Section& section : m_sections) {
        put(section.header, section.headerEol);
        for (const Line& line : section.lines)
            put(line.text, line.eol);
    }
    return QByteArray::fromStdString(out);
}

void IniFile::save(const QString& path) const { writeWholeFile(path, serialize()); }

}  // namespace vorundix
