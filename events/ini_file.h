#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorundix {

// A private-profile file held in memory. Section and key names are found without regard to
// case, blanks around names and values are ignored, values read back are cut at 2047
// characters, and every line the program does not change is written back as it was, with its
// own line ending. Text is UTF-8; a line that is not is read as Windows-1252.
class IniFile {
public:
    static constexpr size_t kMaxValueLength = 2047;

    // A missing file gives an empty one; a file that exists but cannot be read throws.
    static IniFile load(const QString& path);
    static IniFile parse(const QByteArray& content);

    std::optional<std::string> value(const std::string& section, const std::string& key) const;
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& fallback) const;
    // Decimal or "0x" hexadecimal; a missing key or a text that is no integer gives fallback.
    long long readInteger(const std::string& section, const std::string& key,
                          long long fallback) const;
    // Key names of a section, in file order.
    std::vector<std::string> keys(const std::string& section) const;
    // The values of a section under the keys 1 to `last` written as plain decimals (no sign, no
    // leading zero), by increasing number, each read back as value() reads it (the first of two
    // equal keys counts). Without a look-up per key: how a list of rows is read whole. The
    // texts stay in this file's keeping.
    std::vector<std::pair<long long, std::string_view>> numberedValues(const std::string& section,
                                                                       long long last) const;
    bool hasSection(const std::string& section) const;

    void writeString(const std::string& section, const std::string& key, const std::string& value);
    void eraseSection(const std::string& section);

    QByteArray serialize() const;
    // Replaces the file whole or not at all; throws "Unable to write to %s".
    void save(const QString& path) const;

private:
    // Line endings as the file had them.
    enum class Eol : uint8_t { None, Lf, CrLf, Cr };
    // One line, its key and value kept as places in its text: a large file costs little more
    // than its own size.
    struct Line {
        std::string text;                   // as it stands in the file
        uint32_t keyAt = 0, keyLength = 0;  // trimmed; no key when empty
        uint32_t valueAt = 0, valueLength = 0;
        Eol eol = Eol::None;

        std::string_view key() const { return std::string_view(text).substr(keyAt, keyLength); }
        std::string_view value() const
        {
            return std::string_view(text).substr(valueAt, valueLength);
        }
        // `name` + "=" + `value`, with the ending given.
        static Line keyLine(const std::string& name, const std::string& value, Eol eol);
    };
    struct Section {
        std::string name;
        std::string header;
        Eol headerEol = Eol::Lf;
        std::vector<Line> lines;
        // folded key -> first line; made at the first look-up, as reading rows needs none
        mutable std::unordered_map<std::string, size_t> keyIndex;
        mutable bool indexed = false;
    };

    friend class IniFileParser;  // builds a file from its lines, one at a time

    const Section* findSection(const std::string& name) const;
    Section& sectionForWrite(const std::string& name);
    static const std::unordered_map<std::string, size_t>& keyIndex(const Section& section);
    void indexSections();

    std::vector<Line> m_preamble;  // lines before the first section
    std::vector<Section> m_sections;
    std::unordered_map<std::string, size_t> m_sectionIndex;  // folded name -> first section
    Eol m_eol = Eol::Lf;
};

}  // namespace vorundix
