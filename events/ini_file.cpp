#include "events/ini_file.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cctype>

#include "events/date_text.h"
#include "events/text_codec.h"
#include "platform/app_error.h"

namespace vorundix {

namespace {

std::string fold(const std::string& s)
{
    std::string out = s;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string trim(const std::string& s)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    size_t begin = 0, end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

// A value is one line: line breaks inside it would make new keys or sections.
std::string oneLine(std::string value)
{
    std::replace_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; },
                    ' ');
    return value;
}

}  // namespace

IniFile IniFile::load(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw AppError("Unable to read " + path.toStdString());
    return parse(file.readAll());
}

IniFile IniFile::parse(const QByteArray& raw)
{
    const QByteArray content = withoutByteOrderMark(raw);
    IniFile ini;
    std::vector<Line>* lines = &ini.m_preamble;
    const QList<QByteArray> pieces = content.split('\n');
    // split() leaves one empty piece after a final line break
    const qsizetype count = content.endsWith('\n') || content.isEmpty() ? pieces.size() - 1
                                                                       : pieces.size();
    int crlf = 0, lf = 0, other = 0;
    for (qsizetype i = 0; i < count; ++i) {
        QByteArray piece = pieces[i];
        std::string eol = i + 1 < pieces.size() ? "\n" : "";
        if (piece.endsWith('\r')) {
            piece.chop(1);
            eol.insert(0, "\r");
        }
        ++(eol == "\r\n" ? crlf : eol == "\n" ? lf : other);
        std::string text = asUtf8(piece.toStdString());
        const std::string trimmed = trim(text);
        if (!trimmed.empty() && trimmed.front() == '[') {
            const size_t close = trimmed.find(']');
            const std::string name = trim(trimmed.substr(1, close == std::string::npos
                                                                 ? std::string::npos
                                                                 : close - 1));
            ini.m_sections.push_back({name, std::move(text), std::move(eol), {}, {}});
            lines = &ini.m_sections.back().lines;
            continue;
        }
        Line line{std::move(text), {}, {}, std::move(eol)};
        const size_t eq = line.text.find('=');
        if (eq != std::string::npos && trimmed.front() != ';') {
            line.key = trim(line.text.substr(0, eq));
            line.value = trim(line.text.substr(eq + 1));
        }
        lines->push_back(std::move(line));
    }
    // Lines the program adds end as most of the file's lines do.
    if (crlf > 0 && crlf >= lf)
        ini.m_eol = "\r\n";
    for (Section& section : ini.m_sections)
        indexKeys(section);
    ini.indexSections();
    return ini;
}

void IniFile::indexKeys(Section& section)
{
    section.keyIndex.clear();
    for (size_t i = 0; i < section.lines.size(); ++i) {
        if (!section.lines[i].key.empty())
            section.keyIndex.emplace(fold(section.lines[i].key), i);
    }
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
    const auto it = s->keyIndex.find(fold(trim(key)));
    if (it == s->keyIndex.end())
        return std::nullopt;
    return firstCharacters(s->lines[it->second].value, kMaxValueLength);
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
            if (!line.key.empty())
                names.push_back(line.key);
        }
    }
    return names;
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
    const auto [it, added] = s.keyIndex.emplace(fold(name), s.lines.size());
    if (added) {
        s.lines.push_back({name + "=" + text, name, trim(text), m_eol});
        return;
    }
    Line& line = s.lines[it->second];
    line.text = line.key + "=" + text;
    line.value = trim(text);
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
    const auto put = [&](const std::string& text, const std::string& eol) {
        if (!out.empty() && out.back() != '\n')
            out += m_eol;  // a last line without an ending gets one before more follow
        out += text;
        out += eol;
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

void IniFile::save(const QString& path) const
{
    writeWholeFile(path, serialize());
}

void writeWholeFile(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.flush() || !file.commit()) {
        file.cancelWriting();
        throw writeError(path.toStdString());
    }
}

}  // namespace vorundix
