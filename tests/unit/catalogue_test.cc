/*
 * Checks each row of BookCatalogue against a naming rule the test rebuilds from its own tables,
 * which are indexed in menu order. Row i stands for book p = i + 1. The French and English paths
 * take the number 39 + p, and the Greek, apparatus and morphology paths take 60 + p joined to the
 * Greek code. A second test ties that rule to the literal paths of the first and last rows, so a
 * rule wrong in the same way as the table would still be caught.
 */
#include "reader/core/catalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace reader {
namespace {

// The Files > Open items in menu order.
constexpr std::array<std::string_view, 27> kCaptions{
    "Matthew",       "Mark",      "Luke",      "John",        "Acts",       "Romans",          "1 Corinthians",
    "2 Corinthians", "Galatians", "Ephesians", "Philippians", "Colossians", "1 Thessalonians", "2 Thessalonians",
    "1 Timothy",     "2 Timothy", "Titus",     "Philemon",    "Hebrews",    "James",           "1 Peter",
    "2 Peter",       "1 John",    "2 John",    "3 John",      "Jude",       "Revelation"};

// Lower case with no spaces, as they appear in the French file names. "1 Corinthians" becomes
// "1corinthiens".
constexpr std::array<std::string_view, 27> kFrenchNames{
    "matthieu",     "marc",      "luc",       "jean",        "actes",      "romains",          "1corinthiens",
    "2corinthiens", "galates",   "ephesiens", "philippiens", "colossiens", "1thessaloniciens", "2thessaloniciens",
    "1timothee",    "2timothee", "tite",      "philemon",    "hebreux",    "jacques",          "1pierre",
    "2pierre",      "1jean",     "2jean",     "3jean",       "jude",       "apocalypse"};

// Joined after the number 60 + p, so Matthew gives "61-Mt" and Revelation, at p = 27, gives
// "87-Re".
constexpr std::array<std::string_view, 27> kGreekCodes{"Mt",  "Mk",  "Lk",  "Jn",  "Ac",  "Ro",  "1Co", "2Co", "Ga",
                                                       "Eph", "Php", "Col", "1Th", "2Th", "1Ti", "2Ti", "Tit", "Phm",
                                                       "Heb", "Jas", "1Pe", "2Pe", "1Jn", "2Jn", "3Jn", "Jud", "Re"};

// Not formed from any name: 15 of them differ from the Greek code.
constexpr std::array<std::string_view, 27> kAbbrevs{"Mat", "Mar", "Luk", "Jhn", "Act", "Rom", "1Co", "2Co", "Gal",
                                                    "Eph", "Plp", "Col", "1Th", "2Th", "1Tm", "2Tm", "Tit", "Plm",
                                                    "Heb", "Jam", "1Pt", "2Pt", "1Jn", "2Jn", "3Jn", "Jud", "Rev"};

// Lower-cases every character and drops the spaces, so "1 Corinthians" gives "1corinthians", and
// with nn = 46 the English path is "esvnt_2016/46_1corinthians.txt". The cast to unsigned char
// keeps tolower defined for bytes above 127.
std::string EnglishName(std::string_view caption) {
  std::string name;
  for (char c : caption) {
    if (c != ' ') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name;
}

TEST(BookCatalogueTest, EveryRowFollowsTheNamingRule) {
  for (std::size_t i = 0; i < BookCatalogue.size(); ++i) {
    const Book& book = BookCatalogue[i];
    // The book number counts from 1, so the first row is p = 1.
    const int p = static_cast<int>(i) + 1;
    SCOPED_TRACE(book.caption);
    // For the first row, p = 1 gives "40". For the last row, p = 27 gives "66".
    const std::string nn = std::to_string(39 + p);
    // The Greek, apparatus and morphology paths all share this stem and differ only in their
    // suffix.
    const std::string greek = "sblgnt_2010/" + std::to_string(60 + p) + "-" + std::string(kGreekCodes[i]);
    EXPECT_EQ(book.caption, kCaptions[i]);
    EXPECT_EQ(book.french, "negnt_1975/" + nn + "_" + std::string(kFrenchNames[i]) + "_neg.txt");
    EXPECT_EQ(book.english, "esvnt_2016/" + nn + "_" + EnglishName(kCaptions[i]) + ".txt");
    EXPECT_EQ(book.greek, greek + ".txt");
    EXPECT_EQ(book.apparatus, greek + "-APP.txt");
    EXPECT_EQ(book.morph, greek + "-morphgnt.txt");
    // Compared with the literal table, since the abbreviations follow no rule.
    EXPECT_EQ(book.abbrev, kAbbrevs[i]);
  }
}

// The rule above is the test's own reading of the table; the first and the
// last row hold it to the literal paths.
TEST(BookCatalogueTest, FirstAndLastRowsAreTheLiteralOnes) {
  const Book& matthew = BookCatalogue.front();
  EXPECT_STREQ(matthew.french, "negnt_1975/40_matthieu_neg.txt");
  EXPECT_STREQ(matthew.english, "esvnt_2016/40_matthew.txt");
  EXPECT_STREQ(matthew.greek, "sblgnt_2010/61-Mt.txt");
  EXPECT_STREQ(matthew.apparatus, "sblgnt_2010/61-Mt-APP.txt");
  EXPECT_STREQ(matthew.morph, "sblgnt_2010/61-Mt-morphgnt.txt");
  const Book& revelation = BookCatalogue.back();
  EXPECT_STREQ(revelation.french, "negnt_1975/66_apocalypse_neg.txt");
  EXPECT_STREQ(revelation.english, "esvnt_2016/66_revelation.txt");
  EXPECT_STREQ(revelation.greek, "sblgnt_2010/87-Re.txt");
  EXPECT_STREQ(revelation.apparatus, "sblgnt_2010/87-Re-APP.txt");
  EXPECT_STREQ(revelation.morph, "sblgnt_2010/87-Re-morphgnt.txt");
}

}  // namespace
}  // namespace reader
