/*
 * Exercises a doubly linked list whose links live in the elements themselves, through the Node
 * base. The items are locals of each test and are not owned by the list, so the tests unlink them
 * before they go out of scope. Positions are iterators, and misuse of insert or erase is answered
 * with an exception.
 */
#include "foundation/shared/UT_List.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

class Item : public UT_List<Item*>::Node
{
public:
    explicit Item(int id) : m_id(id) {}
    int m_id;
};

using ItemList = UT_List<Item*>;

std::vector<int> Ids(const ItemList& list)
{
    std::vector<int> ids;
    for (const Item* item : list)
        ids.push_back(item->m_id);
    return ids;
}

std::vector<int> IdsBackwards(ItemList& list)
{
    std::vector<int> ids;
    // The step back comes before the read because end() stands behind the last element; for an
    // empty list the loop body never runs.
    for (auto it = list.end(); it != list.begin();)
        ids.push_back((*--it)->m_id);
    return ids;
}

TEST(UT_List, InsertLinksBeforePositionBothWays)
{
    Item a(1), b(2), c(3);
    ItemList list;
    list.insert(list.end(), &a);
    list.insert(list.end(), &c);
    // The position after the first element is that of c, so b lands between 1 and 3, and insert
    // answers the position of b.
    auto it = list.insert(++list.begin(), &b);
    EXPECT_EQ(*it, &b);
    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(IdsBackwards(list), (std::vector<int>{3, 2, 1}));
    // An iterator can be made from the element alone, so unlinking needs no search.
    for (Item* item : {&a, &b, &c})
        list.erase(ItemList::iterator(item));
}

TEST(UT_List, EraseOfLastElementReturnsEndAndElementCanBeInsertedAgain)
{
    Item a(1), b(2);
    ItemList list;
    list.insert(list.end(), &a);
    auto last = list.insert(list.end(), &b);

    EXPECT_EQ(list.erase(last), list.end());
    EXPECT_EQ(list.size(), 1);
    EXPECT_FALSE(b.IsLinked());

    list.insert(list.begin(), &b);
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 1}));
    // Erase answers the position of the successor, here a.
    EXPECT_EQ(list.erase(list.begin()), ItemList::iterator(&a));
    list.erase(list.begin());
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
}

TEST(UT_List, InsertRefusesElementAlreadyInAList)
{
    Item a(1);
    ItemList first, second;
    first.insert(first.end(), &a);
    // The refused insert must change neither list: second stays empty and a stays linked in first.
    EXPECT_THROW(second.insert(second.end(), &a), std::invalid_argument);
    EXPECT_EQ(second.size(), 0);
    EXPECT_EQ(Ids(first), (std::vector<int>{1}));
    first.erase(first.begin());
}

TEST(UT_List, EraseRefusesEndPosition)
{
    ItemList list;
    EXPECT_THROW(list.erase(list.end()), std::out_of_range);
}

TEST(UT_List, CopiedElementIsNotInAnyList)
{
    Item a(1);
    ItemList list;
    list.insert(list.end(), &a);
    // The copy takes over the id but not the links, so it can stand in the same list as its
    // original.
    Item copy(a);
    EXPECT_FALSE(copy.IsLinked());
    list.insert(list.end(), &copy);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 1}));
    list.erase(list.begin());
    list.erase(list.begin());
}

} // namespace
