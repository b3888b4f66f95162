/*
 * Exercises TStringList as a list of lines and of name=value pairs. Lookup ignores case unless
 * switched. A sorted list places each Add by comparison and applies its duplicates policy, and it
 * refuses positional inserts. Comma text quotes and unquotes items so they round-trip. Indices are
 * bounds-checked with EStringListError, and each item can carry an object pointer. Each change
 * notifies OnChange once, and BeginUpdate/EndUpdate gather several changes into one notice.
 */
#include "runtime/exceptions.h"
#include "runtime/string_list.h"

#include <gtest/gtest.h>

namespace kvc {
namespace {

TEST(StringList, NamesAndValues) {
    TStringList list;
    // CRLF, LF and CR each end a line. "plain" has no "=", so its name is empty.
    list.SetText("936=CHS\r\n950=CHT\n437=ENG\rplain");
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Values("950"), "CHT");
    EXPECT_EQ(list.Names(0), "936");
    EXPECT_EQ(list.ValueFromIndex(2), "ENG");
    EXPECT_EQ(list.Names(3), "");
    EXPECT_EQ(list.Values("missing"), "");
    list.SetValue("950", "BIG5");
    EXPECT_EQ(list[1], "950=BIG5");
    list.SetValue("new", "x");
    EXPECT_EQ(list[4], "new=x");
    // Setting an empty value removes the entry, so the later items move up one place.
    list.SetValue("936", "");
    EXPECT_EQ(list.IndexOfName("936"), -1);
    // Every item, the last included, ends with CRLF.
    EXPECT_EQ(list.Text(), "950=BIG5\r\n437=ENG\r\nplain\r\nnew=x\r\n");
}

TEST(StringList, LookupIgnoresCaseUnlessToldOtherwise) {
    TStringList list;
    list.Add("Alpha");
    list.Add("Key=1");
    EXPECT_EQ(list.IndexOf("ALPHA"), 0);
    EXPECT_EQ(list.IndexOfName("KEY"), 1);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("ALPHA"), -1);
}

TEST(StringList, SortedListsKeepOrderAndHandleDuplicates) {
    TStringList list;
    list.SetSorted(true);
    // Add returns the sorted position. "b" goes in at 0 and "a" in front of it at 0. "C" goes at 2
    // because comparison ignores case.
    EXPECT_EQ(list.Add("b"), 0);
    EXPECT_EQ(list.Add("a"), 0);
    EXPECT_EQ(list.Add("C"), 2);
    EXPECT_EQ(list.Add("B"), 1); // dupIgnore: the existing index, nothing added
    EXPECT_EQ(list.Count(), 3);
    // A sorted list refuses an insert at a given position.
    EXPECT_THROW(list.Insert(0, "z"), EStringListError);

    list.SetDuplicates(TDuplicates::dupError);
    EXPECT_THROW(list.Add("a"), EStringListError);
    list.SetDuplicates(TDuplicates::dupAccept);
    list.Add("a");
    EXPECT_EQ(list.Count(), 4);
    int index = -1;
    // Find gives the first equal item. On a miss the index is where the text would go: "bb" sorts
    // after a, a, b and before C, so 3.
    EXPECT_TRUE(list.Find("A", index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(list.Find("bb", index));
    EXPECT_EQ(index, 3);
}

TEST(StringList, CommaTextRoundTrip) {
    TStringList list;
    // Items are separated by commas. A doubled quote inside quotes gives one quote, and an empty
    // field, quoted or not, gives "".
    list.SetCommaText(R"(a, "b c","d""e",,"" , f)");
    ASSERT_EQ(list.Count(), 6);
    EXPECT_EQ(list[1], "b c");
    EXPECT_EQ(list[2], "d\"e");
    EXPECT_EQ(list[3], "");
    EXPECT_EQ(list[5], "f");
    TStringList copy;
    copy.SetCommaText(list.CommaText());
    EXPECT_EQ(copy, list);
    copy.SetCommaText("x,");
    // A trailing comma adds an empty item, so "x," gives two.
    EXPECT_EQ(copy.Count(), 2);
}

TEST(StringList, IndexErrorsAndObjects) {
    TStringList list;
    int payload = 7;
    list.AddObject("x", &payload);
    EXPECT_EQ(list.Objects(0), &payload);
    EXPECT_EQ(list.IndexOfObject(&payload), 0);
    EXPECT_THROW(list[1], EStringListError);
    EXPECT_THROW(list.Delete(-1), EStringListError);
    try {
        list.Delete(5);
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (5)");
    }
    list.Add("y");
    list.Add("z");
    // Move takes "x" from the front and puts it at index 2 of the result.
    list.Move(0, 2);
    EXPECT_EQ(list.Text(), "y\r\nz\r\nx\r\n");
    list.Exchange(0, 1);
    EXPECT_EQ(list[0], "z");
}

TEST(StringList, EveryChangeOfTheItemsRunsOnChangeOnce) {
    struct Case {
        const char* name;
        void (*change)(TStringList&);
        int runs;
    };
    // Each change, bulk ones such as SetText and assignment included, notifies exactly once, and a
    // read-only lookup never notifies.
    const Case cases[] = {
        {"put", [](TStringList& l) { l.Put(0, "x"); }, 1},
        {"add", [](TStringList& l) { l.Add("c"); }, 1},
        {"insert", [](TStringList& l) { l.Insert(1, "c"); }, 1},
        {"delete", [](TStringList& l) { l.Delete(0); }, 1},
        {"clear", [](TStringList& l) { l.Clear(); }, 1},
        {"exchange", [](TStringList& l) { l.Exchange(0, 1); }, 1},
        {"move", [](TStringList& l) { l.Move(0, 1); }, 1},
        {"object", [](TStringList& l) { l.PutObject(0, &l); }, 1},
        {"value", [](TStringList& l) { l.SetValue("b", "2"); }, 1},
        {"text", [](TStringList& l) { l.SetText("x\ny\nz"); }, 1},
        {"comma text", [](TStringList& l) { l.SetCommaText("x,y"); }, 1},
        {"sorted", [](TStringList& l) { l.SetSorted(true); }, 1},
        {"assigned", [](TStringList& l) { l = TStringList(); }, 1},
        {"gathered",
         [](TStringList& l) {
             // The add and the delete between BeginUpdate and EndUpdate give a single notice.
             l.BeginUpdate();
             l.Add("c");
             l.Delete(0);
             l.EndUpdate();
         },
         1},
        {"read only", [](TStringList& l) { (void)l.IndexOf("b=1"); }, 0},
        {"a duplicate a sorted list ignores",
         [](TStringList& l) {
             // The one notice comes from sorting inside the update. The later Add("a") meets an
             // existing "a" under dupIgnore, adds nothing and does not notify.
             l.BeginUpdate();
             l.SetSorted(true);
             l.EndUpdate();
             l.Add("a");
         },
         1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TStringList list;
        list.SetText("b=1\na\n");
        int runs = 0;
        list.OnChange = [&] { ++runs; };
        k.change(list);
        EXPECT_EQ(runs, k.runs);
    }
}

TEST(StringList, CopiesTakeTheItemsButNotTheHandler) {
    int runs = 0;
    TStringList owned;
    owned.OnChange = [&] { ++runs; };
    TStringList source;
    source.Add("a");
    // Assignment copies the items and notifies through the target's own handler.
    owned = source;
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(owned, source);
    owned.Add("b");
    EXPECT_EQ(runs, 2) << "assigning kept the owner's handler";
    // The copy constructor takes the items but leaves OnChange empty.
    TStringList copy(owned);
    copy.Add("c");
    EXPECT_EQ(runs, 2) << "a copy has no handler";
}

} // namespace
} // namespace kvc
