/*
 * Checks how location text becomes sites. parseSite reads one line as X and Y, with an optional
 * name. readSiteList and readSiteFile read a whole list, either plain lines or a table under a
 * header, into a SiteList. ListLines cuts text fed in blocks into lines. Every check compares
 * coordinates, names, the line each record starts on and the origin string kept with each site.
 * Refusals go through expectRefusal, which is given the origin, the line and the exact message.
 * File reads are checked against the same text read from memory, so neither block ends nor
 * line-end styles may change what is read.
 */
#include "sites/locations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expect_refusal.h"
#include "sites/list_lines.h"
#include "sites/location_list.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

using namespace std::string_literals;

// A name after a comma is one field, so later fields are dropped ("1,2,W1,1998" gives W1). A name
// after a blank runs to a comment or the line's end, with trailing blanks trimmed ("1\t2\tW1\t"
// gives W1).
TEST(Locations, ReadsXAndYWrittenEitherWayWithAnOptionalName) {
  struct Case {
    const char* text;
    bool valid;
    double x, y;
    const char* name;
  };
  // The refused cases need coordinates first and a separator before any name: "1,2m" is refused
  // while "1,2 m" names m. "1e400,2" is refused because 1e400 does not fit in a double.
  const Case cases[] = {
      {"160,150", true, 160, 150, ""},
      {"160 150", true, 160, 150, ""},
      {" -1.5e2 ,\t2.25 ", true, -150, 2.25, ""},
      {"1\t2", true, 1, 2, ""},
      {"1,2,W1", true, 1, 2, "W1"},
      {"1 2 Well A", true, 1, 2, "Well A"},
      {"1\t2\tW1\t", true, 1, 2, "W1"},
      {"1,2 m", true, 1, 2, "m"},
      {"1,2,3", true, 1, 2, "3"},
      // After a comma the name is one CSV field: quoted, with commas inside.
      {"1,2,\"Well, \"\"A\"\"\",ignored", true, 1, 2, "Well, \"A\""},
      {"1,2,W1,1998", true, 1, 2, "W1"},
      {"1,2,", true, 1, 2, ""},
      {"1,2,\xC3\x96stra", true, 1, 2, "\xC3\x96stra"},
      // A comment names a location that has no name before it.
      {"260 190 # W1", true, 260, 190, "W1"},
      {"260 190 W1 # the old one", true, 260, 190, "W1"},
      {"260 190 W#1", true, 260, 190, "W#1"},
      {"1 2 \"Well A\"", true, 1, 2, "Well A"},
      {"1", false, 0, 0, ""},
      {"1,", false, 0, 0, ""},
      {"1-2", false, 0, 0, ""},
      {"1,2m", false, 0, 0, ""},
      {"1,2,\"open", false, 0, 0, ""},
      {"W1,260,190", false, 0, 0, ""},
      {"east,2", false, 0, 0, ""},
      {"1e400,2", false, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto site = parseSite(c.text);
    // ASSERT rather than EXPECT, so a wrong validity stops this case before an absent optional is
    // read.
    ASSERT_EQ(site.has_value(), c.valid);
    if (site) {
      // Exact comparison holds because every expected value here, such as -150 or 2.25, is exactly
      // representable as a double.
      EXPECT_EQ(site->x, c.x);
      EXPECT_EQ(site->y, c.y);
      EXPECT_EQ(site->name, c.name);
    }
  }
}

// What a list gave: each site's coordinates, name and line.
struct Expected {
  double x, y;
  std::string name;
  int line;
};

// Compares the count first with ASSERT, so no index past the list is ever read. Then, for each
// site, it checks x, y, the name from SiteList::name, the line and the origin. One read gives
// every site the same origin.
void expectSites(const SiteList& sites, const std::vector<Expected>& expected,
                 const std::string& origin) {
  ASSERT_EQ(sites.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("site " + std::to_string(i));
    EXPECT_EQ(sites[i].x, expected[i].x);
    EXPECT_EQ(sites[i].y, expected[i].y);
    EXPECT_EQ(sites.name(i), expected[i].name);
    EXPECT_EQ(sites[i].line, expected[i].line);
    EXPECT_EQ(sites.origin(i), origin);
  }
}

TEST(LocationList, ReadsEachLayoutAsSpreadsheetsAndEditorsWriteIt) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Expected> sites;
  };
  const Case cases[] = {
      {"lines, as before names", "# wells\n1,2\n\n  \n3 4\r\n#5,6\n7,8",
       {{1, 2, "", 2}, {3, 4, "", 5}, {7, 8, "", 7}}},
      {"lines with names", "1,2,W1\n3 4 Well B\n5 6 # W3\n",
       {{1, 2, "W1", 1}, {3, 4, "Well B", 2}, {5, 6, "W3", 3}}},
      {"a header in another order, extra columns, quoted names",
       "well,drilled,Y,X\n\"Well, \"\"A\"\"\",1998,20,10\n\xC3\x96stra,2004,40,30\n",
       {{10, 20, "Well, \"A\"", 2}, {30, 40, "\xC3\x96stra", 3}}},
      {"a header without a name column", "x,y,depth\n1,2,30\n", {{1, 2, "", 2}}},
      {"comments above a header, none below it", "# wells\nid,x,y\n#1,1,2\n",
       {{1, 2, "#1", 3}}},
      {"the first of id, name and well names", "Name,X,y,ID\nfirst,1,2,second\n",
       {{1, 2, "first", 2}}},
      {"TAB separated, a name with a comma", "id\tx\ty\nW, 1\t1\t2\n", {{1, 2, "W, 1", 2}}},
      // Between TABs an empty cell is a field: no TAB is a blank there.
      {"TAB separated, empty cells", "id\tx\ty\tdepth\n\t1\t2\t30\nW2\t3\t4\t\n\t\t\t\n",
       {{1, 2, "", 2}, {3, 4, "W2", 3}}},
      {"a byte order mark and CR LF, as a spreadsheet saves", "\xEF\xBB\xBFid,x,y\r\nW1,1,2\r\n",
       {{1, 2, "W1", 2}}},
      {"a quoted name over two lines", "id,x,y\n\"Well\nA\",1,2\nB,3,4\n",
       {{1, 2, "Well\nA", 2}, {3, 4, "B", 4}}},
      {"a doubled quote that ends a line inside a quoted name",
       "id,x,y\n\"Well \"\"\nA\"\"\",1,2\nB,3,4\n", {{1, 2, "Well \"\nA\"", 2}, {3, 4, "B", 4}}},
      {"rows of empty cells skipped", "x,y,id\n1,2,A\n,,\n\n3,4,\n",
       {{1, 2, "A", 2}, {3, 4, "", 5}}},
      {"blanks around unquoted fields", "x , y\n 1 , 2 \n", {{1, 2, "", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh SiteList for each case, so no site carries over from one case to the next.
    SiteList sites;
    readSiteList(c.text, "wells.csv", sites);
    expectSites(sites, c.sites, "wells.csv");
  }
}

TEST(LocationList, RefusesALineThatIsNoLocationNamingItsLine) {
  const RefusalCase cases[] = {
      {"a later line that is no location", "1,2\nwell A\n", 2,
       "expected a location as 'X,Y' or 'X Y', found 'well A'"},
      {"a first line that is neither", "# wells\nwell,east,north\n1,2,3\n", 2,
       "expected a location as 'X,Y' or 'X Y', or a header line naming columns x and y, "
       "found 'well,east,north'"},
      {"a word for a number", "id,x,y\nW1,1,2\nW2,east,2\n", 3,
       "expected a number in column 'x' (field 2), found 'east'"},
      {"an empty coordinate", "x,y,id\n1,,W1\n", 2,
       "expected a number in column 'y' (field 2), found an empty field"},
      {"a short record", "id,x,y\nW1,1\n", 2,
       "expected a number in column 'y' (field 3), found only 2 fields"},
      {"text after a closing quote", "id,x,y\n\"W\"1,1,2\n", 2,
       "expected a delimiter after the closing quote, found '1,1,2'"},
      {"a quote that is never closed", "id,x,y\nA,1,2\n\"B,3,4\nC,5,6\n", 3,
       "a quoted field opened on this line is not closed before the end of the list"},
      // Regression: the record's first line was named, not the quote's.
      {"a quote opened on a later line of its record", "id,x,y\n\"North\nwell\",1,\"2\nB,3,4\n",
       3, "a quoted field opened on this line is not closed before the end of the list"},
      {"a column named twice", "x,y,X\n", 1, "the header names column 'X' twice: fields 1 and 3"},
      // Regression: a NUL cut the name short where it was printed.
      {"a NUL byte in a name", "1,2,W1\n3,4,W\0 2\n"s, 2, "found a NUL byte, expected text"},
      {"a NUL byte in a quoted name's second line", "id,x,y\n\"A\nB\0\",1,2\n"s, 3,
       "found a NUL byte, expected text"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    SiteList sites;
    // expectRefusal is given the call to run, then the origin, the line and the message that the
    // refusal must carry.
    expectRefusal([&] { readSiteList(c.text, "wells.csv", sites); }, "wells.csv", c.line,
                  c.message);
  }
}

// Regression: such a list printed no record (the CSV header alone) and the
// run ended with status 0.
TEST(LocationList, AListThatHoldsNoLocationIsRefused) {
  const RefusalCase cases[] = {
      {"an empty list", "", 0, "the list holds no location"},
      {"blank lines", "\n\n  \r\n\t\n", 0, "the list holds no location"},
      {"comments alone", "# wells\n# none yet\n", 0, "the list holds no location"},
      {"a header alone", "\xEF\xBB\xBFwell,x,y\r\n", 0,
       "the list holds no location below its header"},
      {"a header and rows of empty cells", "x,y,id\n,,\n", 0,
       "the list holds no location below its header"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    SiteList sites;
    expectRefusal([&] { readSiteList(c.text, "wells.csv", sites); }, "wells.csv", c.line,
                  c.message);
  }
  // Lines that hold nothing, across many blocks.
  const TempFile newlines(std::string(std::size_t{1} << 20, '\n'), ".txt");
  SiteList sites;
  // readSiteFile takes the path to open and, apart from it, the origin used in messages. The 2^20
  // newlines fill 16 blocks of 64 KiB, none of which holds a location.
  expectRefusal([&] { readSiteFile(newlines.c_str(), "wells.txt", sites); }, "wells.txt", 0,
                "the list holds no location");
}

TEST(LocationList, AFileReadsAsItsTextWhereverItsBlocksEnd) {
  for (const char* end : {"\r\n", "\r"}) {
    // end[1] is '\n' for "\r\n" and the terminating NUL for "\r", which tells the two runs apart.
    SCOPED_TRACE(end[1] == '\n' ? "CR LF" : "CR alone");
    // Lines cross the reader's blocks of 64 KiB many times over.
    std::string text = std::string("id,x,y") + end;
    for (int i = 0; i < 20000; ++i) {
      text += "well number " + std::to_string(i) + "," + std::to_string(i) + ".5,-" +
              std::to_string(i) + end;
    }
    text += "last,1,2";  // no line end
    const TempFile file(text, ".csv");
    SiteList sites;
    readSiteFile(file.c_str(), "wells.csv", sites);
    // 20000 numbered rows plus the final "last" row, which has no line end after it.
    ASSERT_EQ(sites.size(), 20001u);
    // The indices check the first row, one row deep inside the blocks and the last numbered row.
    for (const std::size_t i : {0u, 2733u, 19999u}) {
      SCOPED_TRACE(i);
      EXPECT_EQ(sites.name(i), "well number " + std::to_string(i));
      EXPECT_EQ(sites[i].x, static_cast<double>(i) + 0.5);
      EXPECT_EQ(sites[i].y, -static_cast<double>(i));
      EXPECT_EQ(sites[i].line, static_cast<int>(i) + 2);
    }
    EXPECT_EQ(sites.name(20000), "last");
    EXPECT_EQ(sites[20000].line, 20002);
  }
}

// Regression: a list whose lines end in CR alone, as old spreadsheet
// programs save one, read as one location named "100,350\r450,50".
TEST(LocationList, ReadsAListWhoseLinesEndInCrAloneLineByLine) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Expected> sites;
  };
  const Case cases[] = {
      {"one location a line", "260,190\r100,350\r450,50\r",
       {{260, 190, "", 1}, {100, 350, "", 2}, {450, 50, "", 3}}},
      {"a table with a header",
       "well,x,y\rW1,260,190\r\"Quarry, north\",100,350\r\xC3\x96stra,450,50\r",
       {{260, 190, "W1", 2}, {100, 350, "Quarry, north", 3}, {450, 50, "\xC3\x96stra", 4}}},
      // A spreadsheet writes a line break inside a cell as LF.
      {"line breaks in quoted names, CR or LF", "id,x,y\r\"North\rwell\",1,2\r\"A\nB\",3,4\rC,5,6",
       {{1, 2, "North\nwell", 2}, {3, 4, "A\nB", 4}, {5, 6, "C", 6}}},
      // The first line end decides: in a CR LF list a lone CR is text.
      {"a lone CR inside a CR LF list", "id,x,y\r\n\"North\rwell\",1,2\r\nB,3,4\r\n",
       {{1, 2, "North\rwell", 2}, {3, 4, "B", 3}}},
  };
  // Each case is read twice, from memory and from a file, and both reads must give the same sites.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SiteList fromText;
    readSiteList(c.text, "wells.csv", fromText);
    expectSites(fromText, c.sites, "wells.csv");
    const TempFile file(c.text, ".csv");
    SiteList fromFile;
    readSiteFile(file.c_str(), "wells.csv", fromFile);
    expectSites(fromFile, c.sites, "wells.csv");
  }
}

// The lines of text fed as blocks cut at cuts (each an offset into text).
std::vector<std::string> linesOf(const std::string& text, const std::vector<std::size_t>& cuts) {
  // Collects every line that the cutter passes to its callback, in order.
  std::vector<std::string> lines;
  ListLines cutter([&lines](std::string_view line) { lines.emplace_back(line); });
  std::size_t from = 0;
  // The cuts must rise and lie within text. Each block runs from the previous cut up to this one,
  // so a cut equal to the previous one feeds an empty block.
  for (const std::size_t cut : cuts) {
    cutter.feed(std::string_view(text).substr(from, cut - from));
    from = cut;
  }
  // The rest after the last cut. With no cuts this is the whole text as one block.
  cutter.feed(std::string_view(text).substr(from));
  // finish hands over a last line that has no line end, as in the "abc" case.
  cutter.finish();
  return lines;
}

TEST(ListLines, CutsTheSameLinesWhereverTheBlocksEnd) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
  };
  // In the first case LF comes first, so a CR just before an LF is dropped, and so is one at the
  // very end ("e\r" gives e), while "c\rd" keeps its CR. In the third case the first end is a lone
  // CR, so "\r\n" after x is one end.
  const Case cases[] = {
      {"LF: a CR before it dropped, a CR elsewhere kept", "a\r\nb\nc\rd\n\ne\r",
       {"a", "b", "c\rd", "", "e"}},
      {"a lone CR first: CR, LF and CR LF alike", "a\rb\r\rc\nd\r\ne\r", {"a", "b", "", "c", "d", "e"}},
      {"a blank first line ended by a lone CR", "\rx\r\ny", {"", "x", "y"}},
      {"no line end", "abc", {"abc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(linesOf(c.text, {}), c.lines);
    std::vector<std::size_t> everyByte;
    // Cuts run from 0 to the text's size inclusive, so empty blocks at either end are fed. Some
    // cuts split a CR LF pair, which must still count as one line end.
    for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
      SCOPED_TRACE("cut at " + std::to_string(cut));
      EXPECT_EQ(linesOf(c.text, {cut}), c.lines);
      everyByte.push_back(cut);
    }
    // Every byte fed as a block of its own.
    EXPECT_EQ(linesOf(c.text, everyByte), c.lines);
  }
}

TEST(LocationList, AFileThatCannotBeReadIsRefusedWithTheReason) {
  SiteList sites;
  // The reason after "cannot open:" is the platform's text for the failed open.
  expectRefusal([&] { readSiteFile("no-such-wells.csv", "no-such-wells.csv", sites); },
                "no-such-wells.csv", 0, "cannot open: No such file or directory");
  expectRefusal([&] { readSiteFile(".", "here", sites); }, "here", 0,
                "cannot read: it is a directory, not a file");
}

TEST(SiteList, KeepsEachNameAndOriginWithItsSite) {
  SiteList sites;
  // beginOrigin sets the origin for the sites added after it. empty.txt gets none, so no site
  // reports it, and wells.txt covers the last three sites.
  sites.beginOrigin("--at 1,2,A");
  sites.add(1, 2, "A", 0);
  sites.beginOrigin("empty.txt");  // a list of no sites
  sites.beginOrigin("wells.txt");
  sites.add(3, 4, "", 7);
  sites.add(5, 6, "\xC3\x96stra", 9);
  sites.add(7, 8, "", 10);
  const std::vector<Expected> expected = {
      {1, 2, "A", 0}, {3, 4, "", 7}, {5, 6, "\xC3\x96stra", 9}, {7, 8, "", 10}};
  const char* origins[] = {"--at 1,2,A", "wells.txt", "wells.txt", "wells.txt"};
  ASSERT_EQ(sites.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sites[i].x, expected[i].x);
    EXPECT_EQ(sites.name(i), expected[i].name);
    // named(i) must give the same name as name(i).
    EXPECT_EQ(sites.named(i).name, expected[i].name);
    EXPECT_EQ(sites[i].line, expected[i].line);
    EXPECT_EQ(sites.origin(i), origins[i]);
  }
  // A million of them in 24 MB, names aside.
  EXPECT_LE(sizeof(Site), 24u);
}

}  // namespace
}  // namespace borehole
