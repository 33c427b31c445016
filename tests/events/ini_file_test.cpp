/*
 * Checks IniFile, which reads INI-style text with parse from bytes or load from a path and gives
 * every line that no write touched back byte for byte through serialize. It also checks the
 * TextCodec helpers that IniFile's text passes through. The tests query through readString,
 * readInteger, value, numberedValues and keys, and they change the text through writeString and
 * eraseSection. Section and key names match regardless of case or surrounding blanks, and where a
 * name repeats, only its first occurrence answers.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

#include "events/ini_file.h"
#include "events/text_codec.h"
#include "platform/app_error.h"
#include "tests/support/named_pipe.h"
#include "tests/support/test_files.h"

using namespace vorundix;

namespace {

TEST(IniFileTest, FindsNamesWithoutRegardToCaseAndBlanks)
{
    // Both the key and the value are padded with blanks. The look-ups below still match with other
    // casing and with a padded section name, and the value comes back as Chime.wav with its spaces
    // gone.
    const IniFile ini = IniFile::parse("[Sound]\r\n  attentionSOUND =  Chime.wav  \r\n");
    EXPECT_EQ(ini.readString("SOUND", "AttentionSound", "x"), "Chime.wav");
    EXPECT_EQ(ini.readString(" sound ", "ATTENTIONSOUND", "x"), "Chime.wav");
}

TEST(IniFileTest, MissingKeyGivesDefaultAndEmptyValueStaysEmpty)
{
    // Key 1 exists with an empty value, so readString returns the empty text rather than the
    // default. Only the absent key 3 and the absent section Nowhere fall back to the default.
    const IniFile ini = IniFile::parse("[Notice]\n1=\n2=5\n");
    EXPECT_EQ(ini.readString("Notice", "1", "0"), "");
    EXPECT_EQ(ini.readString("Notice", "3", "0"), "0");
    EXPECT_EQ(ini.readString("Nowhere", "1", "d"), "d");
    EXPECT_FALSE(ini.value("Notice", "3").has_value());
}

TEST(IniFileTest, FirstOfRepeatedKeysAndSectionsWins)
{
    // [a] repeats [A] once case is ignored, and its lines are not merged in. So k gives the first
    // value 1, and j, which stands only in the second section, is not found at all.
    const IniFile ini = IniFile::parse("[A]\nk=1\nk=2\n[a]\nk=3\nj=4\n");
    EXPECT_EQ(ini.readString("A", "k", ""), "1");
    EXPECT_EQ(ini.readString("A", "j", "none"), "none");
}

// Rows are read by number in one pass; each value is what a look-up by that number gives.
TEST(IniFileTest, NumberedValuesAgreeWithLookUpsByNumber)
{
    // Traced: 3=c comes first, so the later 3=again loses. ' 1 = a ' is trimmed to key 1 and value
    // a. The keys 01, +2, x and the eleven-digit key never appear in the result. 9 lies above the
    // limit 5. [Rows] repeats the first section and is ignored. The result is ordered by number,
    // not by file order.
    const IniFile ini = IniFile::parse(
        "[rows]\n3=c\n 1 = a \n01=zero-led\n+2=plus\n2=b\n3=again\nx=no\n"
        "12345678901=too long\n9=beyond\n[Rows]\n4=second section\n[Empty]\n");
    const auto values = ini.numberedValues("ROWS", 5);
    const std::vector<std::pair<long long, std::string_view>> expected{
        {1, "a"}, {2, "b"}, {3, "c"}};
    EXPECT_EQ(values, expected);
    for (long long n = 1; n <= 9; ++n) {
        const auto found =
            std::find_if(values.begin(), values.end(), [n](const auto& v) { return v.first == n; });
        const auto looked = n <= 5 ? ini.value("rows", std::to_string(n)) : std::nullopt;
        EXPECT_EQ(found == values.end() ? std::nullopt : std::optional(std::string(found->second)),
                  looked)
            << n;
    }
    EXPECT_TRUE(ini.numberedValues("Empty", 5).empty());
    EXPECT_TRUE(ini.numberedValues("Nowhere", 5).empty());
}

TEST(IniFileTest, CutsLongValuesAt2047Characters)
{
    const std::string longValue(3000, 'v');
    const IniFile ini = IniFile::parse(QByteArray::fromStdString("[E]\n1=" + longValue + "\n"));
    EXPECT_EQ(ini.readString("E", "1", ""), std::string(2047, 'v'));
}

TEST(IniFileTest, ReadsIntegersInDecimalAndHexadecimal)
{
    // HEX repeats hex once case is ignored, so hex reads 0x10 = 16 and 0X1f is never used. A word,
    // an empty value and 99999999999 all give the default.
    const IniFile ini = IniFile::parse(
        "[I]\ndec=3600000\nhex=0x10\nHEX=0X1f\nneg=-5\nword=soon\nempty=\nbig=99999999999\n");
    EXPECT_EQ(ini.readInteger("I", "dec", 1), 3600000);
    EXPECT_EQ(ini.readInteger("I", "hex", 1), 16);
    EXPECT_EQ(ini.readInteger("I", "neg", 1), -5);
    EXPECT_EQ(ini.readInteger("I", "word", 7), 7);
    EXPECT_EQ(ini.readInteger("I", "empty", 7), 7);
    EXPECT_EQ(ini.readInteger("I", "big", 7), 7);
    EXPECT_EQ(ini.readInteger("I", "missing", 8), 8);
}

TEST(IniFileTest, KeepsWhatItDoesNotChangeByteForByte)
{
    const QByteArray original =
        "; written by hand\r\n[Colours]\r\nBack = 0x00F0FBFF ; pale\r\n\r\n"
        "[Version]\r\nVersion=v2\r\n[Extra]\r\nnot a key line\r\n";
    IniFile ini = IniFile::parse(original);
    EXPECT_EQ(ini.serialize(), original);

    // Written with other spellings, the existing line keeps its own Version and [Version] and only
    // its value changes. The unknown section New is appended at the end with CRLF endings.
    ini.writeString("version", "VERSION", "v3");
    ini.writeString("New", "k", "v");
    EXPECT_EQ(ini.serialize(),
              "; written by hand\r\n[Colours]\r\nBack = 0x00F0FBFF ; pale\r\n\r\n"
              "[Version]\r\nVersion=v3\r\n[Extra]\r\nnot a key line\r\n[New]\r\nk=v\r\n");
}

// A file is read in blocks: lines run over from one block into the next, one line is longer
// than a block, a CR and its LF fall into different blocks, the last line has no line feed.
// What is read agrees with the file read whole, byte for byte.
TEST(IniFileTest, ReadingInBlocksGivesTheWholeFileLineByLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Events.dat");
    const QByteArray line = "k=1234567\r\n";  // boundaries fall at every place in it below
    for (int shift = 0; shift < line.size(); ++shift) {
        // The filler runs from 0 to 10 bytes, so over the rounds the repeated 11-byte line starts
        // at every offset against the block boundaries.
        QByteArray content = "[S]\r\n" + QByteArray(shift, 'x') + "\r\n";
        while (content.size() < 700 * 1024)
            content += line;
        content += "long=" + QByteArray(600 * 1024, 'v') + "\n[T]\r\nlast=end";
        // The content is prefixed with two byte order marks, yet the read text must equal the
        // content without them, so load strips both.
        test::writeFile(path, "\xEF\xBB\xBF\xEF\xBB\xBF" + content);
        const QByteArray read = IniFile::load(path).serialize();
        EXPECT_EQ(read.size(), content.size()) << shift;
        EXPECT_TRUE(read == content) << shift;
        EXPECT_TRUE(read == IniFile::parse(content).serialize()) << shift;
    }
}

TEST(IniFileTest, EraseSectionRemovesItWhole)
{
    // Only the first [Dates] block goes, together with its key. The later [dates] stays, and as
    // the only section of that name now, it answers for key 2.
    IniFile ini = IniFile::parse("[Dates]\n1=a\n[Keep]\nx=1\n[dates]\n2=b\n");
    ini.eraseSection("DATES");
    EXPECT_EQ(ini.serialize(), "[Keep]\nx=1\n[dates]\n2=b\n");
    EXPECT_EQ(ini.readString("Dates", "2", ""), "b");
    EXPECT_EQ(ini.readString("Keep", "x", ""), "1");
}

TEST(IniFileTest, ValueCannotBreakIntoNewLines)
{
    IniFile ini;
    // After reparsing, each CR and each LF in the value has become a blank, so the CRLF gives two
    // blanks. The value stays on one line and no [Version] section appears.
    ini.writeString("Events", "1", "one\r\n[Version]\nVersion=v1");
    const IniFile reread = IniFile::parse(ini.serialize());
    EXPECT_EQ(reread.readString("Events", "1", ""), "one  [Version] Version=v1");
    EXPECT_FALSE(reread.hasSection("Version"));
}

TEST(IniFileTest, KeysComeInFileOrder)
{
    const IniFile ini = IniFile::parse("[Check]\n4=x\n; c\n2=y\n");
    EXPECT_EQ(ini.keys("Check"), (std::vector<std::string>{"4", "2"}));
    EXPECT_TRUE(ini.keys("Missing").empty());
}

TEST(IniFileTest, SaveReplacesTheFileAndMissingFileLoadsEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.ini");
    EXPECT_TRUE(IniFile::load(path).serialize().isEmpty());
    IniFile ini;
    ini.writeString("S", "k", "v");
    ini.save(path);
    EXPECT_EQ(test::readFile(path), "[S]\nk=v\n");
}

// What is no regular file is refused at once: reading a named pipe would wait for a writer.
TEST(IniFileTest, WhatIsNoRegularFileIsRefusedAtOnce)
{
    QTemporaryDir dir;
    const test::NamedPipe pipe(dir.filePath("pipe"));
    QFile::link(dir.filePath("pipe"), dir.filePath("link to the pipe"));
    QDir().mkdir(dir.filePath("folder"));
    for (const char* name : {"pipe", "link to the pipe", "folder"}) {
        const QString path = dir.filePath(name);
        try {
            IniFile::load(path);
            ADD_FAILURE() << name << " was read";
        } catch (const AppError& e) {
            EXPECT_EQ(e.what(), "Unable to read " + path.toStdString());
        }
    }
    EXPECT_FALSE(pipe.heldAReader());
}

TEST(IniFileTest, EachLineKeepsItsOwnEnding)
{
    const QByteArray mixed = "[A]\r\nk=1\nj=2\r\n[B]\nlast=3";
    IniFile ini = IniFile::parse(mixed);
    EXPECT_EQ(ini.serialize(), mixed);
    EXPECT_EQ(ini.readString("B", "last", ""), "3");
    ini.writeString("A", "k", "9");
    ini.writeString("B", "new", "4");
    EXPECT_EQ(ini.serialize(), "[A]\r\nk=9\nj=2\r\n[B]\nlast=3\r\nnew=4\r\n");

    // stray carriage returns on lines ending in a line feed
    IniFile stray = IniFile::parse("x\na\r\r");
    // 'a\r\r' ends in two CRs and no LF. The write adds a single LF after them, and reparsing the
    // output gives it back unchanged, so a second round adds nothing.
    stray.writeString("S", "k", "v");
    const QByteArray once = stray.serialize();
    EXPECT_EQ(once, "x\na\r\r\n[S]\nk=v\n");
    EXPECT_EQ(IniFile::parse(once).serialize(), once);
}

TEST(TextCodecTest, Utf8StaysAndEightBitTextIsReadAsWindows1252)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"Müller", "Müller"},
        {"M\xfcller", "Müller"},
        {"\x80\x9f\xa0", "€Ÿ\u00a0"},
        {"\xc3", "Ã"},                 // a cut sequence
        {"\xed\xa0\x80", "í\u00a0€"},  // an encoded surrogate is not UTF-8
        {"😀", "😀"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(asUtf8(in), out) << in;
}

TEST(TextCodecTest, FirstCharactersNeverCutsALetter)
{
    // The count is in characters: 2 gives a and é, 4 takes the four-byte emoji whole, and 9, more
    // than the five characters present, gives everything.
    EXPECT_EQ(firstCharacters("aéb😀c", 0), "");
    EXPECT_EQ(firstCharacters("aéb😀c", 2), "aé");
    EXPECT_EQ(firstCharacters("aéb😀c", 4), "aéb😀");
    EXPECT_EQ(firstCharacters("aéb😀c", 9), "aéb😀c");
    EXPECT_EQ(withoutByteOrderMark("\xEF\xBB\xBFx"), "x");
    EXPECT_EQ(withoutByteOrderMark("x\xEF\xBB\xBF"), "x\xEF\xBB\xBF");
    EXPECT_EQ(withoutByteOrderMark("\xEF\xBB\xBF\xEF\xBB\xBFx"), "x");
}

}  // namespace
