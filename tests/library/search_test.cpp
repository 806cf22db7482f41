/*
 * Checks what SongLibrary's search finds and in which order, on songs put straight into a database
 * in memory, without a scan. Put stores one record and Titles gives the titles found, best first,
 * failing the test when the search reports an error. The last test looks at SearchQuery alone,
 * which turns search words into the text of a query.
 */
#include "library/libraryscan.h"
#include "library/songlibrary.h"
#include "librarysongs.h"

#include <gtest/gtest.h>

namespace cantalo {
namespace {

using testing::TempDir;

// A library in memory with songs put straight in.
class SearchTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(library.Open(":memory:").status.Ok());
  }

  void Put(const std::string &title, const std::string &author,
           const std::string &lyrics, const std::string &name = {}) {
    SongRecord record;
    // The path is made from the title unless a name is given. A name lets a test put a word into
    // the file name that is not in the title.
    record.path = "/songs/" + (name.empty() ? title : name) + ".kar";
    record.title = title;
    record.author = author;
    record.lyrics = lyrics;
    const sql::Status status = library.Put(record);
    ASSERT_TRUE(status.Ok()) << status.message;
  }

  std::vector<std::string> Titles(const std::string &words) {
    std::vector<SearchHit> hits;
    const sql::Status status = library.Search(words, 100, hits);
    EXPECT_TRUE(status.Ok()) << words << ": " << status.message;
    std::vector<std::string> titles;
    for (const SearchHit &hit : hits) {
      titles.push_back(hit.title);
    }
    return titles;
  }

  SongLibrary library;
};

TEST_F(SearchTest, RanksATitleMatchAboveTheAuthorTheFileNameAndTheLyrics) {
  Put("Rain All Day", "Nobody", "rain rain rain rain rain rain rain rain");
  Put("Sunshine", "Rain Makers", "sun");
  // Title and author lack "rain" here, so the file name must lift this song above the next one,
  // which has the word in its lyrics only.
  Put("Other", "Somebody", "rain falls", "other-rain");
  Put("Lyrics Only", "Somebody", "the rain in the night");
  const std::vector<std::string> expected = {"Rain All Day", "Sunshine",
                                             "Other", "Lyrics Only"};
  EXPECT_EQ(Titles("rain"), expected);
}

TEST_F(SearchTest, FoldsAccentsAndCaseAndMatchesPartialWords) {
  Put("\xC3\x89t\xC3\xA9 Indien", "", "");      // "Été Indien"
  // The literal is split because a hex escape runs on over hex digits: without the break the b of
  // "ber" would join \x9C.
  Put("\xC3\x9C" "ber den Wolken", "", "");     // "Über den Wolken"
  Put("Ni\xC3\xB1" "a Bonita", "Se\xC3\xB1or", ""); // "Niña Bonita", "Señor"
  Put("Badlands", "Springsteen", "");
  struct Case {
    const char *words;
    const char *title;
  };
  // Each word is matched from its start and all words must match, though they may do so in
  // different fields. For "b spring", b also begins Bonita, but only Badlands has an author that
  // begins with spring.
  const Case cases[] = {
      {"ete", "\xC3\x89t\xC3\xA9 Indien"},
      {"\xC3\x89T\xC3\x89", "\xC3\x89t\xC3\xA9 Indien"},
      {"INDIEN", "\xC3\x89t\xC3\xA9 Indien"},
      {"uber wolk", "\xC3\x9C" "ber den Wolken"},
      {"nina", "Ni\xC3\xB1" "a Bonita"},
      {"senor", "Ni\xC3\xB1" "a Bonita"},
      {"badl", "Badlands"},
      {"b spring", "Badlands"},
      {"  badlands   ", "Badlands"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Titles(c.words), std::vector<std::string>{c.title}) << c.words;
  }
  EXPECT_TRUE(Titles("badlandz").empty());
  EXPECT_TRUE(Titles("").empty());
  EXPECT_TRUE(Titles("   ").empty());
}

TEST_F(SearchTest, TakesEveryWordAsTextNeverAsQuerySyntax) {
  Put("Not Or And", "", "near");
  Put("Quote \"Me\"", "", "");
  // Words that are operators, column filters, quotes, stars and brackets
  // in FTS5's syntax: each is searched for as text.
  const char *const words[] = {"NOT",   "OR",     "AND", "NEAR(",   "\"",
                               "\"me",  "title:", "*",   "^quote",  "(",
                               ")",     "-",      "'",   "a\"b\"c", "{x}",
                               "'; DROP TABLE songs; --"};
  for (const char *word : words) {
    std::vector<SearchHit> hits;
    // Only the status matters in this loop: a word such as * or ( may find nothing, but must not
    // become a query error.
    const sql::Status status = library.Search(word, 10, hits);
    EXPECT_TRUE(status.Ok()) << word << ": " << status.message;
  }
  EXPECT_EQ(Titles("not or and"), std::vector<std::string>{"Not Or And"});
  EXPECT_EQ(Titles("\"me\""), std::vector<std::string>{"Quote \"Me\""});
  std::int64_t count = 0;
  ASSERT_TRUE(library.SongCount(count).Ok());
  EXPECT_EQ(count, 2);
}

TEST_F(SearchTest, GivesAtMostTheLimitBestFirst) {
  for (int i = 0; i < 30; ++i) {
    Put("Love " + std::to_string(i), "", "");
  }
  Put("Love Love Love", "", "love");
  std::vector<SearchHit> hits;
  ASSERT_TRUE(library.Search("love", 5, hits).Ok());
  ASSERT_EQ(hits.size(), 5u);
  EXPECT_EQ(hits[0].title, "Love Love Love");
  for (std::size_t i = 1; i < hits.size(); ++i) {
    EXPECT_GE(hits[i - 1].score, hits[i].score);
  }
}

TEST_F(SearchTest, PutsTitleMatchesFirstWhenThereAreTooManyToRank) {
  ASSERT_TRUE(library.Begin().Ok());
  // The loop includes kMostRanked itself, so these songs alone are one more than that number. The
  // transaction around it keeps so many writes from being committed one by one.
  for (int i = 0; i <= SongLibrary::kMostRanked; ++i) {
    Put("Song " + std::to_string(i), "", "all you need is love");
  }
  Put("Lovely Day", "", "");
  Put("Glove", "Loverboy", "");
  ASSERT_TRUE(library.Commit().Ok());
  std::vector<SearchHit> hits;
  ASSERT_TRUE(library.Search("lov", 50, hits).Ok());
  ASSERT_EQ(hits.size(), 50u);
  EXPECT_EQ(hits[0].title, "Lovely Day");
  // Glove matches by its author: "lov" is looked for at the start of words, and Glove does not
  // start with it.
  EXPECT_EQ(hits[1].title, "Glove");
  for (std::size_t i = 2; i < hits.size(); ++i) {
    EXPECT_EQ(hits[i].title.rfind("Song ", 0), 0u) << hits[i].title;
  }
}

TEST(SearchQueryText, QuotesEachWordAsAPrefix) {
  // FTS5 requires all of the words standing side by side, and the star after a closing quote makes
  // a prefix. A quote inside a word is doubled, so it does not end the quoted text.
  EXPECT_EQ(SearchQuery("rain  day"), "\"rain\"* \"day\"*");
  EXPECT_EQ(SearchQuery("a\"b"), "\"a\"\"b\"*");
  EXPECT_EQ(SearchQuery(" \t "), "");
}

} // namespace
} // namespace cantalo
