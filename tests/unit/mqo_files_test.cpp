/*
 * Checks the text writers, the two file readers and the texture brightening by comparing complete
 * results with literals. The reader tests build a document in memory, pass its bytes and length,
 * look at the returned status first and then at the records and line counts. Tests of refusals
 * start from one valid text and replace a single line or cut it short, so the reported fault can
 * be tied to that change. The brightening tests check the curve value by value, then whole bitmap
 * files against one expected byte image.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "mqo/mqo_files.h"
#include "mqo/texture_brighten.h"

namespace {

// The splitter checked by SplitsLinesOfEveryEnding also prepares the altered conversion texts, so
// a fault in it shows up in those tests too.
std::vector<std::string> Lines(const std::string& text) {
  return SplitTextLines(text.data(), text.size());
}
// Ends every line with CR LF, the last one included. Splitting GOOD_MCD and joining it again
// therefore gives the same bytes, and a vector index stays the 0-based line number in the text.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// Other tests address this text by position: indexes 0 to 10 are the header, 11 is the first
// "[Vertex]", 12 the first record. The truncation test also uses byte offsets into it, so a change
// of length here means new offsets there.
const char* const GOOD_MCD =
    "MQOConvertData\r\n[Ver]\r\n2.0\r\n[magni]\r\n500\r\n[translate]\r\n-250\r\n[datfile]\r\n"
    "1\r\n27\r\n82\r\n[Vertex]\r\n0:5,32773,END\r\n1:END\r\n[Vertex]\r\nno colon here\r\n"
    "2:7,END\r\n[END]\r\n3:9,END\r\n";

// The zoom equals 1000 / n with four decimals, so 200 gives 5.0000, while the rest of the text
// does not depend on n. The text stops after "Material " without a count or a line end; whatever
// is appended continues that line.
TEST(MqoFileTexts, HeaderZoomByMagnification) {
  const struct {
    int32_t n;
    const char* zoom;
  } cases[] = {{1000, "\tzoom2 1.0000\n"}, {500, "\tzoom2 2.0000\n"}, {200, "\tzoom2 5.0000\n"}};
  for (const auto& c : cases) {
    const std::string expected = std::string(
                                     "Metasequoia Document\nFormat Text Ver 1.0\n\nScene {\n"
                                     "\tpos 0.0000 0.0000 5000.0000\n"
                                     "\tlookat 0.0000 0.0000 0.0000\n\thead 0.0000\n"
                                     "\tpich 0.0000\n\tortho 1\n") +
                                 c.zoom + "\tamb 0.250 0.250 0.250\n}\nMaterial ";
    EXPECT_EQ(MqoHeaderText(c.n), expected) << c.n;
  }
}

TEST(MqoFileTexts, LineBuilders) {
  EXPECT_EQ(MqoMaterialLine("robe", 12),
            "\t\"texturerobe12\" col(1.000 1.000 1.000 1.000) dif(1.000) amb(0.250) emi(0.250) "
            "spc(0.000) power(5.00) tex(\"robe12.bmp\")\n");
  // Coordinates are rounded to four decimals, not cut: 0.00006 becomes 0.0001.
  EXPECT_EQ(MqoVertexLine(-12.5f, 0.00006f, 1000.0f), "\t\t-12.5000 0.0001 1000.0000\n");
  // Texture coordinates carry five decimals, one more than vertex coordinates, so 0.333333 is
  // written as 0.33333.
  const float uv[3][2] = {{0.5f, 0.25f}, {0.125f, 1.0f}, {0.0f, 0.333333f}};
  // The index 70000 does not fit in 16 bits, so this line fails if vertex indices are narrowed on
  // the way to the text.
  EXPECT_EQ(MqoFaceLine(0, 70000, 2, 3, uv),
            "\t\t3 V(0 70000 2) M(3) UV(0.50000 0.25000 0.12500 1.00000 0.00000 0.33333)\n");
  // The header text ends after the file name; the "[Vertex]" line that the reader wants next is
  // not part of it.
  EXPECT_EQ(McdHeaderText(1000, -500, 100, "27", "82"),
            "MQOConvertData\n[Ver]\n2.0\n[magni]\n1000\n[translate]\n-500\n[datfile]\n100\n27\n"
            "82\n");
  // The indices are given as 32773, 5 and come out ascending, so the line does not depend on the
  // order in which they were collected.
  EXPECT_EQ(McdRecordLine(0, {32773, 5}), "0:5,32773,END\n");
  // A record without indices still gets its line with "END". The reader turns such a line into a
  // record with an empty set, which keeps the later records at their positions.
  EXPECT_EQ(McdRecordLine(41, {}), "41:END\n");
}

// LF, CR LF and a lone CR each end a line, in any mix.
TEST(MqoFileReaders, SplitsLinesOfEveryEnding) {
  // A line end closes a line and does not open another: "x\n" is one line, and "\n\n" is two empty
  // lines, not three. Text after the last line end still counts as a line, as "last" shows.
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"x\n", {"x"}},
      {"x\r", {"x"}},
      {"x\r\n", {"x"}},
      {"last", {"last"}},
      {"a\r\n\nb\rc\nlast", {"a", "", "b", "c", "last"}},
      {"a\rb\rc", {"a", "b", "c"}},
      {"\r\r", {"", ""}},
      {"\n\n", {"", ""}},
      {"\r\n\r\n", {"", ""}},
      {"a\r\r\nb", {"a", "", "b"}},  // CR, then CR LF
      {"a\n\rb", {"a", "", "b"}},    // LF, then CR: two ends
  };
  // PrintToString escapes the control characters, so a failure message shows which line ends the
  // text had.
  for (const auto& c : cases) EXPECT_EQ(Lines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(MqoFileReaders, ReadsConversionData) {
  CMCD_FILE mcd;
  const std::string text = GOOD_MCD;
  const MQO_READ_RESULT r = ReadMcdFile(text.data(), text.size(), mcd);
  ASSERT_TRUE(r.ok()) << r.detail;
  EXPECT_TRUE(mcd.headerRead);
  const CMCD_HEADER& header = mcd.header;
  const std::vector<CMCD_VERTEX>& records = mcd.records;
  EXPECT_FLOAT_EQ(header.version, 2.0f);
  EXPECT_EQ(header.magnification, 500);
  EXPECT_EQ(header.translation, -250);
  EXPECT_EQ(header.romSet, 1);
  EXPECT_EQ(header.folder, "27");
  EXPECT_EQ(header.file, "82");
  // The second "[Vertex]" starts a group, the line without ":" is passed over, "[END]" stops.
  ASSERT_EQ(records.size(), 3u);
  // "1:END" must stay as a record with an empty set. If it were dropped, record 2 would move to
  // index 1 and no longer match its vertex line. The "3:9,END" after "[END]" must not add a fourth
  // record.
  EXPECT_EQ(records[0].datVertices, (std::set<int32_t>{5, 32773}));
  EXPECT_TRUE(records[1].datVertices.empty());
  EXPECT_EQ(records[2].datVertices, std::set<int32_t>{7});
  // Records 0 and 1 come before the second "[Vertex]" and record 2 after it, which gives 2 and 1.
  EXPECT_EQ(mcd.groups, (std::vector<uint32_t>{2, 1}));
}

// Records per "[Vertex]" group: the conversion matches them with the vertex lines per object.
TEST(MqoFileReaders, CountsRecordsPerGroup) {
  const struct {
    std::vector<const char*> lines;  // from line 12 on
    // A "[Vertex]" line opens an entry even when no record follows. In the second case the groups
    // hold two, one and no records, giving 2, 1, 0; the record and the "[Vertex]" after "[END]"
    // change nothing.
    std::vector<uint32_t> groups;
  } cases[] = {
      {{"[Vertex]"}, {0}},
      {{"[Vertex]", "0:1,END", "no colon", "", "1:END", "[Vertex]", "2:3,END", "[Vertex]", "[END]",
        "3:4,END", "[Vertex]"},
       {2, 1, 0}},
      {{"[Vertex]", "[Vertex]", "0:1,END", "1:2,END"}, {0, 2}},
      {{"[Vertex]", "0:1,END", "[Vertex]", "1:2,END", "[END]"}, {1, 1}},
      {{"[Vertex]", "0:1,END", "[vertex]", "1:2,END", "[END]"}, {2}},  // not a group line
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = Lines(GOOD_MCD);
    // Keeps indexes 0 to 10, the complete header, so the lines of the case begin exactly where the
    // first "[Vertex]" is expected.
    lines.resize(11);
    for (const char* l : c.lines) lines.push_back(l);
    const std::string text = JoinLines(lines);
    CMCD_FILE mcd;
    const MQO_READ_RESULT r = ReadMcdFile(text.data(), text.size(), mcd);
    ASSERT_TRUE(r.ok()) << r.detail;
    EXPECT_EQ(mcd.groups, c.groups) << text;
    // The group counts must add up to the number of records, or walking the records group by group
    // would leave some over or run past the end.
    uint32_t total = 0;
    for (uint32_t g : mcd.groups) total += g;
    EXPECT_EQ(total, mcd.records.size()) << text;
  }
}

TEST(MqoFileReaders, RefusesBrokenConversionData) {
  struct Case {
    int line;  // 0-based line replaced
    const char* text;
    MQO_READ_STATUS status;
  };
  // Several of these numbers look valid once narrowed: 4294967796 is 2^32 + 500, 4294967297 is
  // 2^32 + 1, and 65537 has 1 in its low 16 bits. They are refused only if the range is checked
  // before the value is stored in a smaller type.
  const Case cases[] = {
      {0, "MQOConvertData ", MQO_READ_WRONG_TYPE},
      {1, "[ver]", MQO_READ_WRONG_TYPE},
      {2, "2.3", MQO_READ_BAD_VERSION},
      {2, "x", MQO_READ_BAD_VERSION},
      {3, "[Magni]", MQO_READ_WRONG_TYPE},
      {4, "0", MQO_READ_BAD_NUMBER},
      {4, "5.5", MQO_READ_BAD_NUMBER},
      {5, "", MQO_READ_WRONG_TYPE},
      {6, "1e3", MQO_READ_BAD_NUMBER},
      {7, "[dat]", MQO_READ_WRONG_TYPE},
      {8, "one", MQO_READ_BAD_NUMBER},
      // ROM sets no backup can name, also those whose low 8 bits are 1; an empty slot's 0.
      {8, "0", MQO_READ_BAD_NUMBER},
      {8, "3", MQO_READ_BAD_NUMBER},
      {8, "7", MQO_READ_BAD_NUMBER},
      {8, "99", MQO_READ_BAD_NUMBER},
      {8, "101", MQO_READ_BAD_NUMBER},
      {8, "255", MQO_READ_BAD_NUMBER},
      {8, "257", MQO_READ_BAD_NUMBER},
      {8, "-255", MQO_READ_BAD_NUMBER},
      {8, "513", MQO_READ_BAD_NUMBER},
      {8, "65537", MQO_READ_BAD_NUMBER},
      {8, "356", MQO_READ_BAD_NUMBER},  // 100 in its low 8 bits
      {8, "-1", MQO_READ_BAD_NUMBER},
      {11, "[END]", MQO_READ_WRONG_TYPE},
      {12, "0:5,,END", MQO_READ_BAD_NUMBER},
      {12, "0:-5,END", MQO_READ_BAD_NUMBER},
      // Only the magnifications an export writes.
      {4, "7", MQO_READ_BAD_NUMBER},
      {4, "100", MQO_READ_BAD_NUMBER},
      {4, "-500", MQO_READ_BAD_NUMBER},
      {4, "4294967796", MQO_READ_BAD_NUMBER},
      // Numbers that once read as 0 or wrapped beyond 32 bits.
      {6, "-", MQO_READ_BAD_NUMBER},
      {6, "2147483648", MQO_READ_BAD_NUMBER},
      {8, "4294967297", MQO_READ_BAD_NUMBER},
      {8, "", MQO_READ_BAD_NUMBER},
      {12, "0:4294967297,END", MQO_READ_BAD_NUMBER},
      {12, "0:65536,END", MQO_READ_BAD_NUMBER},
      {12, "0:-,END", MQO_READ_BAD_NUMBER},
      {12, "4294967296:5,END", MQO_READ_BAD_NUMBER},
      {12, ":5,END", MQO_READ_BAD_NUMBER},
      {12, "x:5,END", MQO_READ_BAD_NUMBER},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = Lines(GOOD_MCD);
    lines[c.line] = c.text;
    const std::string text = JoinLines(lines);
    CMCD_FILE mcd;
    const MQO_READ_RESULT r = ReadMcdFile(text.data(), text.size(), mcd);
    EXPECT_EQ(r.status, c.status) << c.line << " " << c.text;
    // The result counts lines from 1, the table from 0.
    EXPECT_EQ(r.line, uint32_t(c.line + 1)) << c.text;
    // The conversion shows a header fault before it reloads the slot, a record fault after.
    EXPECT_EQ(mcd.headerRead, c.line >= 11) << c.line << " " << c.text;
  }
  // Versions up to 2.2 pass, as does an integer version; so do the three magnifications and the
  // three ROM sets a backup can name.
  const struct {
    int line;
    const char* text;
  } accepted[] = {{2, "2.2"},  {2, "1.0"}, {2, "2"}, {4, "200"}, {4, "500"},
                  {4, "1000"}, {8, "1"},   {8, "2"}, {8, "100"}};
  for (const auto& a : accepted) {
    std::vector<std::string> lines = Lines(GOOD_MCD);
    lines[a.line] = a.text;
    const std::string text = JoinLines(lines);
    CMCD_FILE mcd;
    EXPECT_TRUE(ReadMcdFile(text.data(), text.size(), mcd).ok()) << a.text;
    // Success alone would not show that the number reached its field, so the magnification and the
    // ROM set are compared as well.
    if (a.line == 4) {
      EXPECT_EQ(mcd.header.magnification, std::stoi(a.text));
    }
    if (a.line == 8) {
      EXPECT_EQ(mcd.header.romSet, std::stoi(a.text));
    }
  }
  // Truncated files (the header ends early or line 12 is missing) and the message texts.
  const std::string text = GOOD_MCD;
  // The header fills the first 83 bytes. A cut at 70 ends just after "[datfile]" and its CR, so
  // the ROM set line is missing. Cuts at 84 and 86 leave "[" and "[Ve" where "[Vertex]" should
  // stand: the header is complete, but the file is still refused.
  for (size_t cut : {size_t(0), size_t(20), size_t(60), size_t(70), size_t(84), size_t(86)}) {
    CMCD_FILE mcd;
    const MQO_READ_RESULT r = ReadMcdFile(text.data(), cut, mcd);
    EXPECT_EQ(r.status, MQO_READ_WRONG_TYPE) << cut;
    EXPECT_EQ(mcd.headerRead, cut >= 84) << cut;
  }
  EXPECT_STREQ(MqoReadMessage(MQO_READ_WRONG_TYPE), "The file is the wrong type.");
  // Two statuses share one message, so code that must tell a bad number from a wrong file type has
  // to look at the status, not at the text.
  EXPECT_STREQ(MqoReadMessage(MQO_READ_BAD_NUMBER), "The file is the wrong type.");
  EXPECT_STREQ(MqoReadMessage(MQO_READ_BAD_VERSION), "The file version is not recognized.");
}

// The same document with the export's tabs and CR LF, or with the blanks and line ends of
// other editors, reads alike.
TEST(MqoFileReaders, ReadsVerticesAcrossObjectsAndUvs) {
  // Written once with tabs and rebuilt below for each style. "broken" and "2 V(0 1)" lie inside
  // the lists and must be passed over without ending the list or failing the read.
  const std::vector<std::string> lines = {
      "Metasequoia Document",
      "Material 1 {",
      "}",
      "Object \"a\" {",
      "\tvertex 2 {",
      "\t\t-500.0000 -1750.0000 100.0000",
      "\t\tbroken",
      "\t\t1 2 3",
      "\t}",
      "\tface 1{",
      "\t\t3 V(0 1 0) M(0) UV(0.50000 0.25000 0.12500 1.00000 0.00000 0.75000)",
      "\t\t2 V(0 1)",
      "\t}",
      "}",
      "Object \"b\" {",
      "\tvertex 2 {",
      "\t\t4.5 5 -6.25",
      "\t\t7 8 9",
      "\t}",
      "\tface 0{",
      "\t}",
      "}",
      "EOF"};
  const struct {
    const char* indent;  // for each leading tab
    const char* end;
  } styles[] = {{"\t", "\r\n"}, {"    ", "\n"}, {"    ", "\r"}, {"  ", "\r\n"}, {" \t", "\n"}};
  for (const auto& style : styles) {
    SCOPED_TRACE(testing::PrintToString(std::string(style.indent) + "|" + style.end));
    std::string doc;
    for (size_t i = 0; i < lines.size(); ++i) {
      // The index of the first character that is not a tab equals the number of leading tabs. Each
      // entry above needs such a character: an empty one would give npos, and the loop and the
      // substr call below could not work with it.
      const size_t tabs = lines[i].find_first_not_of('\t');
      for (size_t t = 0; t < tabs; ++t) doc += style.indent;
      // The last line gets no line end, so every style also covers a text that stops without one.
      doc += lines[i].substr(tabs) + (i + 1 < lines.size() ? style.end : "");
    }
    // The caller fixes the number of records; the reader fills positions in order across both
    // objects and does not enlarge the vector. With three records, the first vertex line of object
    // "b" fills records[2].
    std::vector<CMCD_VERTEX> records(3);
    CMQO_DOCUMENT document;
    const MQO_READ_RESULT r = ReadMqoFile(doc.data(), doc.size(), 500, records, document);
    ASSERT_TRUE(r.ok()) << r.detail;
    EXPECT_EQ(document.vertexLines, 4u);  // the fourth vertex line has no record and is dropped
    // The count starts anew with each object while the record index runs on. The empty face list
    // of object "b" still gets its entry, 0.
    EXPECT_EQ(document.objectVertexLines, (std::vector<uint32_t>{2, 2}));
    EXPECT_EQ(document.objectFaceLines, (std::vector<uint32_t>{1, 0}));
    // With the translation 500, x becomes -x, y becomes -y - 500 and z stays. For the first line,
    // -500 gives 500 and -1750 gives 1750 - 500 = 1250; for "1 2 3" the result is -1, -502, 3.
    const float expected[3][3] = {{500, 1250, 100}, {-1, -502, 3}, {-4.5f, -505, -6.25f}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(records[i].mqoPosition.x, expected[i][0]) << i;
      EXPECT_FLOAT_EQ(records[i].mqoPosition.y, expected[i][1]) << i;
      EXPECT_FLOAT_EQ(records[i].mqoPosition.z, expected[i][2]) << i;
    }
    ASSERT_EQ(document.faces.size(), 1u);
    const float uv[6] = {0.5f, 0.25f, 0.125f, 1.0f, 0.0f, 0.75f};
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(document.faces[0].uv[k], uv[k]);
  }

  // Both objects are reused by all the refused texts below, where only the status is compared;
  // their contents after a refusal are not checked.
  std::vector<CMCD_VERTEX> records(3);
  CMQO_DOCUMENT document;

  // A line that has the shape of an entry must parse completely, or the whole file is refused: "1
  // x 3" is an error, whereas "broken" above is passed over. The texts also cover a missing last
  // number, a value beyond 32 bits and a UV list that stops after five numbers.
  for (const char* bad : {"\tvertex 1 {\n\t\t1 x 3\n\t}\n", "\tvertex 1 {\n\t\t1 2 \n\t}\n",
                          "\tvertex 1 {\n\t\t- 2 3\n\t}\n", "\tvertex 1 {\n\t\t1 . 3\n\t}\n",
                          "\tvertex 1 {\n\t\t1 2 4294967296.5\n\t}\n",
                          "\tface 1{\n\t\t3 V(0 0 0) M(0) UV(1 2 - 4 5 6)\n\t}\n",
                          "\tface 1{\n\t\t3 V(0 0 0) M(0) UV(1 2 3 4 5\n\t}\n",
                          "\tface 1{\n\t\t3 V(0 0 0) M(0) UV(1 2 3 4 5 nan)\n\t}\n"}) {
    const std::string text = bad;
    EXPECT_EQ(ReadMqoFile(text.data(), text.size(), 0, records, document).status,
              MQO_READ_BAD_NUMBER)
        << bad;
  }
}

// Vertex and face lines per object, as the conversion matches them with the slot's meshes:
// the lines the reader passes over are counted nowhere.
TEST(MqoFileReaders, CountsLinesPerObject) {
  const struct {
    const char* name;
    // In these cases a line counts as a vertex line when it has two blanks after its indent. "1 2"
    // has one and is passed over, while "1 2 " with a trailing blank, used in the test above, is
    // taken as a vertex line and refused for its missing third number.
    const char* vertexLine;  // one line added between the two vertex lines of object "a"
    // Face lines without a "UV(" part are passed over here, even when their vertex and material
    // parts are complete.
    const char* faceLine;    // one line added after the face line of object "a"
    uint32_t vertices;       // vertex lines of object "a"
    uint32_t faces;          // face lines of object "a"
  } cases[] = {
      {"nothing passed over", "\t\t7 8 9", "\t\t3 V(0 1 2) M(0) UV(0 0 0 0 0 0)", 3, 2},
      {"no blank", "\t\tbroken", "\t\t3 V(0 1 2) M(0)", 2, 1},
      {"one blank", "\t\t1 2", "", 2, 1},
      {"a blank before the third character", "\t 1 2", "\t\t2 V(0 1)", 2, 1},
      {"blanks before the third character only", "  12", "\tUV", 2, 1},
      {"empty line", "", "", 2, 1},
      {"one character", "\t", "", 2, 1},
      {"four spaces", "    7 8 9", "    3 V(0 1 2) M(0) UV(0 0 0 0 0 0)", 3, 2},
      {"blanks and tabs", " \t 7 8 9", "\t  3 V(0 1 2) M(0) UV(0 0 0 0 0 0)", 3, 2},
      {"no indent", "7 8 9", "3 V(0 1 2) M(0) UV(0 0 0 0 0 0)", 3, 2},
      {"blanks only", "   ", "  \t ", 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The numbers in "vertex 3 {" and "face 2{" stay the same in all cases although the lines
    // between the braces vary. The expected counts therefore come from the lines read, not from
    // the declared numbers.
    const std::string doc = std::string("Object \"a\" {\n\tvertex 3 {\n\t\t1 2 3\n") +
                            c.vertexLine + "\n\t\t4 5 6\n\t}\n\tface 2{\n" +
                            "\t\t3 V(0 1 2) M(0) UV(0 0 0 0 0 0)\n" + c.faceLine +
                            "\n\t}\n}\nObject \"b\" {\n\tvertex 1 {\n\t\t1 2 3\n\t}\n"
                            "\tface 0{\n\t}\n}\nObject \"c\" {\n\tvertex 0 {\n\t}\n}\nEOF";
    // With no records to fill, no position is stored, yet the vertex lines must still be counted.
    std::vector<CMCD_VERTEX> records;
    CMQO_DOCUMENT document;
    const MQO_READ_RESULT r = ReadMqoFile(doc.data(), doc.size(), 0, records, document);
    ASSERT_TRUE(r.ok()) << r.detail;
    EXPECT_EQ(document.objectVertexLines, (std::vector<uint32_t>{c.vertices, 1, 0}));
    // Object "c" has an empty vertex list and no face list, so there are three vertex entries but
    // only two face entries. An index into this vector equals the object's number only while no
    // earlier object lacks a face list.
    EXPECT_EQ(document.objectFaceLines, (std::vector<uint32_t>{c.faces, 0}));
    // The added 1 is the single vertex line of object "b".
    EXPECT_EQ(document.vertexLines, c.vertices + 1);
    EXPECT_EQ(document.faces.size(), size_t(c.faces));
  }
}

// What opens a vertex or a face list: "vertex N {" or "face N {" ("face N{" too), with any
// blanks or tabs before, between and after; nothing that merely holds those words.
TEST(MqoFileReaders, ListOpeners) {
  enum OPENS { NOTHING, VERTICES, FACES };
  // A line that opens nothing is no error either: with "vertex -1 {" or "vertex x {" the read
  // succeeds and the lines below it are ignored.
  const struct {
    const char* line;
    OPENS opens;
  } cases[] = {
      {"\tvertex 1 {", VERTICES},
      {"vertex 1 {", VERTICES},
      {"    vertex 1 {", VERTICES},
      {"\t\tvertex 1 {", VERTICES},
      {" \t vertex 12 {", VERTICES},
      {"\tvertex 1{", VERTICES},
      {"\tvertex  1  {", VERTICES},
      {"\tvertex\t1\t{", VERTICES},
      {"\tvertex 1 { \t", VERTICES},
      {"\tface 1{", FACES},
      {"\tface 1 {", FACES},
      {"    face 1 {", FACES},
      {"face 1{  ", FACES},
      {"\tvertexattr {", NOTHING},
      {"\tBVertex 1 {", NOTHING},
      {"\tVertex 1 {", NOTHING},
      {"\tvertices 1 {", NOTHING},
      {"\tvertex_count 1 {", NOTHING},
      {"Object \"vertex 1 {\" {", NOTHING},
      {"Object \"my vertex 1 {", NOTHING},
      {"Object \"\tvertex \" {", NOTHING},
      {"\t#vertex 1 {", NOTHING},
      {"\tvertex {", NOTHING},
      {"\tvertex 1", NOTHING},
      {"\tvertex 1 {x", NOTHING},
      {"\tvertex 1 { }", NOTHING},
      {"\tvertex 1 {{", NOTHING},
      {"\tvertex x {", NOTHING},
      {"\tvertex -1 {", NOTHING},
      {"\tvertex 1.5 {", NOTHING},
      {"\tvertex1 {", NOTHING},
      {"\tfaces 1 {", NOTHING},
      {"\tsurface 1 {", NOTHING},
      {"\tface {", NOTHING},
      {"\tfacet 59.5", NOTHING},
      {"\tBFace 1 {", NOTHING},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    // The line under test is the only possible opener, and "1 2 3" follows it. As a vertex list
    // this gives one line. As a face list it gives an entry of 0, because "1 2 3" is no face line.
    // If nothing opened, both vectors stay empty, which differs from an entry of 0.
    const std::string doc = std::string("Object \"a\" {\n") + c.line + "\n\t\t1 2 3\n\t}\n}\nEOF";
    std::vector<CMCD_VERTEX> records;
    CMQO_DOCUMENT document;
    const MQO_READ_RESULT r = ReadMqoFile(doc.data(), doc.size(), 0, records, document);
    ASSERT_TRUE(r.ok()) << r.detail;
    EXPECT_EQ(document.objectVertexLines,
              c.opens == VERTICES ? std::vector<uint32_t>{1} : std::vector<uint32_t>{});
    EXPECT_EQ(document.objectFaceLines,
              c.opens == FACES ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
  }
}

// What closes a list: a line "}" with any blanks or tabs around it. A line that holds a "}"
// among other characters is a line of the list.
TEST(MqoFileReaders, ListEnds) {
  const struct {
    const char* line;
    bool ends;
  } cases[] = {
      {"}", true},       {"\t}", true},    {"    }", true},     {"\t\t}", true}, {" \t }", true},
      {"\t}  ", true},   {"\t}\t", true},  {"\t}x", false},     {"\t}}", false}, {"\t{}", false},
      {"\t} }", false},  {"\t},", false},  {"\t\t3 }", false},  {"x}", false},   {"\t]", false},
      {"\t}\t}", false}, {"\t} x", false}, {"\t\t}EOF", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    // The tested line stands between two valid entries in both lists. If it closes the list, the
    // second entry lies outside and is ignored, leaving a count of 1. If it does not, the second
    // entry counts too.
    const std::string doc = std::string("Object \"a\" {\n\tvertex 2 {\n\t\t1 2 3\n") + c.line +
                            "\n\t\t4 5 6\n\t}\n\tface 2{\n\t\t3 V(0 1 0) M(0) UV(0 0 0 0 0 0)\n" +
                            c.line + "\n\t\t3 V(1 0 1) M(0) UV(1 1 1 1 1 1)\n\t}\n}\nEOF";
    std::vector<CMCD_VERTEX> records;
    CMQO_DOCUMENT document;
    const MQO_READ_RESULT r = ReadMqoFile(doc.data(), doc.size(), 0, records, document);
    ASSERT_TRUE(r.ok()) << r.detail;
    // The count is 2 and not 3 for a line that closes nothing, since "3 }" or "} x" must not
    // itself be taken for a vertex or a face.
    const uint32_t lines = c.ends ? 1 : 2;
    EXPECT_EQ(document.objectVertexLines, std::vector<uint32_t>{lines});
    EXPECT_EQ(document.objectFaceLines, std::vector<uint32_t>{lines});
  }
}

// Every number of both files: a well-formed decimal within 32 bits, or the file is refused.
TEST(MqoFileReaders, NumberTexts) {
  // The two parsers differ at the lower limit: -2147483648 is accepted as an integer but refused
  // as a decimal. In the other direction, a point makes a text a decimal only, even in "12." with
  // no digits after it.
  const struct {
    const char* text;
    bool decimal;  // accepted where a decimal is expected
    // A float has 24 significant bits, so 2147483647 and 2147483647.5 both arrive as 2147483648.
    // The limit therefore has to be checked on the digits and not on the finished float.
    float value;
    bool integer;  // accepted where an integer is expected
    int32_t whole;
  } cases[] = {
      {"0", true, 0.0f, true, 0},
      {"-12", true, -12.0f, true, -12},
      {"007", true, 7.0f, true, 7},
      {"-0", true, 0.0f, true, 0},
      {"3.25", true, 3.25f, false, 0},
      {"-.5", true, -0.5f, false, 0},
      {"12.", true, 12.0f, false, 0},
      {".5", true, 0.5f, false, 0},
      {"-1234.5", true, -1234.5f, false, 0},
      {"2147483647", true, 2147483647.0f, true, 2147483647},
      {"-2147483648", false, 0.0f, true, INT32_MIN},
      {"2147483647.5", true, 2147483648.0f, false, 0},
      {"0000000000000000000001.5", true, 1.5f, false, 0},  // leading zeros are not digits of range
      // Read as 0 or wrapped by the plain reader.
      {"", false, 0.0f, false, 0},
      {"-", false, 0.0f, false, 0},
      {".", false, 0.0f, false, 0},
      {"-.", false, 0.0f, false, 0},
      {"2147483648", false, 0.0f, false, 0},
      {"-2147483649", false, 0.0f, false, 0},
      {"4294967296", false, 0.0f, false, 0},
      {"4294967297", false, 0.0f, false, 0},
      {"4294967296.5", false, 0.0f, false, 0},
      {"99999999999999999999.0", false, 0.0f, false, 0},
      // Never numbers.
      {"1.2.3", false, 0.0f, false, 0},
      {"1-", false, 0.0f, false, 0},
      {"--1", false, 0.0f, false, 0},
      {"+1", false, 0.0f, false, 0},
      {"1e3", false, 0.0f, false, 0},
      {" 1", false, 0.0f, false, 0},
      {"1 ", false, 0.0f, false, 0},
      {"nan", false, 0.0f, false, 0},
      {"inf", false, 0.0f, false, 0},
      {"0x10", false, 0.0f, false, 0},
      {"1,5", false, 0.0f, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    // Both outputs start at 99 while refused texts expect 0, which shows that a refusal overwrites
    // the output instead of leaving the old value.
    float value = 99.0f;
    EXPECT_EQ(ParseMqoDecimal(c.text, value), c.decimal);
    EXPECT_EQ(value, c.value);
    int32_t whole = 99;
    EXPECT_EQ(ParseMqoInteger(c.text, whole), c.integer);
    EXPECT_EQ(whole, c.whole);
  }
}

TEST(MqoBrighten, CurveSamples) {
  // Results are cut, not rounded: for 128, 255 * sin(128 * pi / 510) is about 180.87 and gives
  // 180.
  const int samples[][2] = {{0, 0},     {1, 1},     {2, 3},     {3, 4},     {8, 12},    {16, 25},
                            {32, 49},   {64, 97},   {96, 142},  {128, 180}, {160, 212}, {192, 236},
                            {224, 250}, {240, 253}, {241, 254}, {255, 254}};
  for (const auto& s : samples) EXPECT_EQ(BrightenChannel(uint8_t(s[0])), s[1]) << s[0];
  // The curve never falls but has flat stretches near the top, for example 254 for both 241 and
  // 255. With 202 different results for 256 inputs, the original bytes cannot be recovered from
  // brightened ones.
  std::set<int> distinct;
  for (int c = 0; c < 256; ++c) {
    distinct.insert(BrightenChannel(uint8_t(c)));
    if (c > 0) {
      EXPECT_GE(BrightenChannel(uint8_t(c)), BrightenChannel(uint8_t(c - 1)));
    }
  }
  EXPECT_EQ(distinct.size(), 202u);
  // The table is the formula, evaluated here in double precision.
  const double pi = static_cast<double>(3.14159265358979323846f);
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(BrightenChannel(uint8_t(c)), int(255.0 * std::sin(c * pi / 510.0))) << c;
  uint8_t bytes[3] = {255, 128, 0};
  // Works in place and treats each byte alike, so the order of the colour channels does not matter
  // to it.
  BrightenBytes(bytes, 3);
  EXPECT_EQ(bytes[0], 254);
  EXPECT_EQ(bytes[1], 180);
  EXPECT_EQ(bytes[2], 0);
}

// A bitmap file's bytes brightened: 24 or 32 bits, either row order, in; 24 bits bottom-up,
// rows padded with zeros, out. Anything else is refused.
TEST(MqoBrighten, BitmapFiles) {
  // 3 x 2, top row white, grey 128, black; bottom row (16, 32, 64) as red, green, blue.
  const uint8_t top[3][3] = {{255, 255, 255}, {128, 128, 128}, {0, 0, 0}};
  const uint8_t bottom[3] = {16, 32, 64};
  // Builds the same picture as a bitmap file in memory: a 14-byte file header, a 40-byte info
  // header, then two rows of pixels.
  const auto file = [&](int bits, bool topDown, uint32_t compression) {
    // Rounds the row up to a multiple of 4 bytes. At 24 bits, 9 bytes become 12; at 32 bits, 12
    // stay 12.
    const uint32_t row = (3u * (bits / 8) + 3u) & ~3u;
    // Fields not set below stay 0, among them the file size and the image size, so the reader has
    // to work from width, height and depth.
    std::vector<uint8_t> f(54 + 2 * row, 0);
    f[0] = 'B';
    f[1] = 'M';
    f[10] = 54;
    f[14] = 40;
    f[18] = 3;
    // A negative height marks a bitmap whose first stored row is the top one.
    const int32_t height = topDown ? -2 : 2;
    std::memcpy(&f[22], &height, 4);
    f[26] = 1;
    f[28] = uint8_t(bits);
    f[30] = uint8_t(compression);
    for (int y = 0; y < 2; ++y) {
      // Picture row 0 is the top. It goes to stored row 0 in a top-down file and to stored row 1
      // otherwise; picture row 1 takes the other place.
      uint8_t* r = &f[54 + row * ((y == 0) == topDown ? 0 : 1)];
      for (int x = 0; x < 3; ++x) {
        const uint8_t* rgb = y == 0 ? top[x] : bottom;
        uint8_t* p = r + x * (bits / 8);
        // Bitmap pixels are stored as blue, green, red, the reverse of the tables above.
        p[0] = rgb[2];
        p[1] = rgb[1];
        p[2] = rgb[0];
        // A nonzero fourth byte makes the comparison fail if it leaks into the 24-bit output.
        if (bits == 32) p[3] = 0x80;
      }
    }
    return f;
  };
  std::vector<uint8_t> expected(54 + 24, 0);
  uint32_t image = 0;
  ASSERT_TRUE(BuildBmpHeader(3, 2, 24, BRIGHTENED_BMP_FIELDS, expected.data(), image));
  // The bottom row comes first: (16, 32, 64) is stored as 64, 32, 16 and brightened to 97, 49, 25.
  // Three zeros pad its 9 bytes to 12. The zeros must stay zeros, so padding carried over as pixel
  // data would show.
  const uint8_t pixels[24] = {97,  49,  25,  97,  49,  25,  97, 49, 25, 0, 0, 0,
                              254, 254, 254, 180, 180, 180, 0,  0,  0,  0, 0, 0};
  std::memcpy(&expected[54], pixels, 24);
  for (int bits : {24, 32})
    for (bool topDown : {false, true}) {
      const std::vector<uint8_t> in = file(bits, topDown, 0);
      std::vector<uint8_t> out;
      ASSERT_TRUE(BrightenBitmapFile(in.data(), in.size(), out)) << bits << topDown;
      EXPECT_EQ(out, expected) << bits << topDown;
    }
  std::vector<uint8_t> cut = file(24, false, 0);
  // Of 78 bytes 69 remain, so the last row keeps only its first pixel; more than padding is
  // missing.
  cut.resize(cut.size() - 9);
  // Starts with one byte in it, so the first refusal shows that old output is cleared.
  std::vector<uint8_t> out{1};
  for (const std::vector<uint8_t>& bad :
       {file(16, false, 0), file(24, false, 1), cut, std::vector<uint8_t>{'B', 'M'}}) {
    EXPECT_FALSE(BrightenBitmapFile(bad.data(), bad.size(), out));
    EXPECT_TRUE(out.empty());
  }
}

// The brightened bitmap's header: image size and resolutions left 0.
TEST(MqoBrighten, BitmapHeader) {
  // Not initialized, so the comparison of all 54 bytes also requires the function to write the
  // zeros itself.
  uint8_t h[54];
  uint32_t image = 0;
  ASSERT_TRUE(BuildBmpHeader(3, 5, 24, BRIGHTENED_BMP_FIELDS, h, image));
  EXPECT_EQ(image, 60u);  // rows of 12 bytes
  // Bytes 2 to 5 hold the file size in little-endian order, 54 + 60 = 114. The bytes from 30 on
  // are zero through the initializer. The size of the pixel data is thus handed back in the output
  // argument while its header field stays 0.
  const uint8_t expected[54] = {'B', 'M', 114, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
                                0,   0,   0,   3, 0, 0, 0, 5, 0, 0, 0,  1, 0, 24, 0};
  for (int i = 0; i < 54; ++i) EXPECT_EQ(h[i], expected[i]) << i;
}

}  // namespace
