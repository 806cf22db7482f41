/*
 * Checks the order in which a SongQueue hands out songs and turns, mostly by playing short scripts
 * of steps on a fresh queue. Play carries out a script and gives the queue's titles, and Joined
 * writes the rotation the same way, so each case compares two plain strings. The rotation starts
 * with the singer whose turn is next, and new requests are placed round by round along it. The
 * other tests call the queue directly, for unnamed requests, places outside the queue and a
 * restored rotation.
 */
#include "library/songqueue.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace cantalo {
namespace {

// Runs a script of steps on a queue and gives the singers of the queue, in
// order, as "A1 B1 A2": each request's song is its singer and a number.
//   "+A"  A requests a song      "-A"  A leaves
//   ">"   the next song is sung  "m2,0" the entry at 2 moved to 0
//   "<"   the song taken last is put back
std::string Play(const std::string &script, SongQueue &queue) {
  // Counts a singer's requests over the whole script and is not reset when they leave, so an A who
  // leaves and returns goes on with A2.
  std::map<std::string, int> made;
  // Works as a stack: each "<" puts back the latest song not yet put back, so two in a row undo
  // two ">" steps.
  std::vector<QueueEntry> taken;
  std::istringstream steps(script);
  for (std::string step; steps >> step;) {
    const std::string name = step.substr(1);
    if (step[0] == '+') {
      const int number = ++made[name];
      queue.Add({"/songs/" + name + std::to_string(number) + ".kar",
                 name + std::to_string(number), "", name});
    } else if (step[0] == '-') {
      queue.RemoveSinger(name);
    } else if (step[0] == '>') {
      std::optional<QueueEntry> next = queue.TakeNext();
      EXPECT_TRUE(next) << script;
      if (next) {
        taken.push_back(*next);
      }
    } else if (step[0] == '<') {
      EXPECT_FALSE(taken.empty()) << script;
      if (!taken.empty()) {
        queue.PutBack(taken.back());
        taken.pop_back();
      }
    } else if (step[0] == 'm') {
      // name is the step without its first letter: "m2,0" gives "2,0", a move from 2 to 0.
      const std::size_t comma = name.find(',');
      EXPECT_TRUE(queue.Move(std::stoul(name.substr(0, comma)),
                             std::stoul(name.substr(comma + 1))));
    }
  }
  std::string order;
  for (const QueueEntry &entry : queue.Entries()) {
    order += (order.empty() ? "" : " ") + entry.title;
  }
  return order;
}

std::string Joined(const std::vector<std::string> &names) {
  std::string text;
  for (const std::string &name : names) {
    text += (text.empty() ? "" : " ") + name;
  }
  return text;
}

TEST(RotationOrder, GivesEverySingerATurnBeforeAnyoneSingsTwice) {
  struct Case {
    const char *what;
    const char *script;
    const char *queue;
    const char *rotation;
  };
  // In "+A +B +C > +D" A1 is sung, which leaves B1 C1 and the turn with B. D joins behind C and
  // before A's next turn, so the rotation reads B C D A. A move changes only the queue: "m2,0"
  // turns A1 B1 C1 into C1 A1 B1 while the rotation still starts A B C.
  const Case cases[] = {
      {"one singer, first come first served", "+A +A +A", "A1 A2 A3", "A"},
      {"requests all at once take turns", "+A +A +A +B +B +C",
       "A1 B1 C1 A2 B2 A3", "A B C"},
      {"a turn passes on after singing", "+A +B +C > +A", "B1 C1 A2",
       "B C A"},
      {"a new singer joins at the end of the current round",
       "+A +B +C > +D", "B1 C1 D1", "B C D A"},
      {"the new singer comes before the next round",
       "+A +A +B +B +C > +D", "B1 C1 D1 A2 B2", "B C D A"},
      {"a singer joining as a round starts is its last",
       "+A +B > > +C +A +B", "A2 B2 C1", "A B C"},
      {"a singer without a song is passed over", "+A +B +C > > +B",
       "C1 B2", "C A B"},
      {"a singer who leaves before their turn", "+A +B +C +A +B +C > -C",
       "B1 A2 B2", "B A"},
      {"a singer who leaves just after singing",
       "+A +B +C +A +B +C > -A", "B1 C1 B2 C2", "B C"},
      {"the turn passes on when the next singer leaves",
       "+A +B +C +A +C > -B", "C1 A2 C2", "C A"},
      {"the last singer leaving empties the queue", "+A +A -A", "", ""},
      {"a moved entry keeps its place; later requests go around it",
       "+A +B +C m2,0 +D", "C1 A1 B1 D1", "A B C D"},
      {"a singer who comes back joins at the end again",
       "+A +B +C > -A +A", "B1 C1 A2", "B C A"},
      {"a song put back is next again, and so is its singer's turn",
       "+A +B +C > > <", "B1 C1", "B C A"},
      {"later requests go around a song put back", "+A +A +B > < +C",
       "A1 B1 C1 A2", "A B C"},
  };
  for (const Case &c : cases) {
    SongQueue queue;
    // Play fills the queue that the next check reads, so this check must come first.
    EXPECT_EQ(Play(c.script, queue), c.queue) << c.what;
    EXPECT_EQ(Joined(queue.Rotation()), c.rotation) << c.what;
  }
}

TEST(RotationOrder, RequestsWithoutANameAreFirstComeFirstServed) {
  SongQueue queue;
  for (const char *title : {"one", "two", "three"}) {
    queue.Add({"/" + std::string(title), title, "", ""});
  }
  ASSERT_EQ(queue.Entries().size(), 3u);
  EXPECT_EQ(queue.Entries()[2].title, "three");
  // An empty singer name takes no part in the rotation, which leaves only the order of the
  // requests.
  EXPECT_TRUE(queue.Rotation().empty());
  EXPECT_EQ(queue.TakeNext()->title, "one");
}

TEST(QueueEdits, RemoveMoveAndClearRefusePlacesOutsideTheQueue) {
  SongQueue queue;
  queue.Add({"/a", "a", "", ""});
  queue.Add({"/b", "b", "", ""});
  // With two entries the places are 0 and 1; 2 is the first one outside.
  EXPECT_FALSE(queue.Move(0, 2));
  EXPECT_FALSE(queue.Remove(2));
  EXPECT_TRUE(queue.Move(1, 0));
  EXPECT_EQ(queue.Entries()[0].title, "b");
  EXPECT_TRUE(queue.Remove(0));
  EXPECT_EQ(queue.Entries().size(), 1u);
  queue.Clear();
  EXPECT_TRUE(queue.Empty());
  EXPECT_FALSE(queue.TakeNext());
}

TEST(RotationOrder, AKeptRotationGoesOnWhereItStopped) {
  SongQueue queue;
  queue.Append({"/c1", "C1", "", "C"});
  // The second argument is the place of the next singer: 2 is C, so the turns read C A B, and A2
  // and B2 line up behind C1.
  queue.SetRotation({"A", "B", "C"}, 2);
  EXPECT_EQ(Joined(queue.Rotation()), "C A B");
  queue.Add({"/a2", "A2", "", "A"});
  queue.Add({"/b2", "B2", "", "B"});
  EXPECT_EQ(queue.Entries()[1].title, "A2");
  EXPECT_EQ(queue.Entries()[2].title, "B2");
  // 7 is outside the rotation, so the turn falls back to the first place.
  queue.SetRotation({"A"}, 7);
  EXPECT_EQ(queue.NextTurn(), 0u);
  // The singers of the entries are kept in the rotation.
  EXPECT_EQ(queue.Singers().size(), 3u);
}

} // namespace
} // namespace cantalo
