// The module trees' own nodes: building from the table's rows, tree order, pruning, and the model over them.
#include "nodetreemodel.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace kolva;

namespace {

// "parent:id:name:type" rows, listed under their parents in the order given.
TreeRowsByParent rows(const QStringList &lines)
{
    // Rows with the same parent keep the order of their lines, because append adds at the end of
    // that parent's list. Fields are read by index, so a line needs four of them: "1:3:A1:P" puts
    // the row {3, "A1", "P"} under key 1.
    TreeRowsByParent byParent;
    for (const QString &line : lines) {
        const QStringList field = line.split(QLatin1Char(':'));
        byParent[field[0].toInt()].append({field[1].toInt(), field[2], field[3]});
    }
    return byParent;
}

// The value returned becomes the node's kind, which the model later uses to pick a picture. Type
// "P" gives 1 and other types give 0.
int presentationOrGroup(const TreeRow &row)
{
    return row.type == "P" ? 1 : 0;
}

// Every node in tree order as "name" indented by two spaces a level.
QStringList outline(const NodeForest &forest)
{
    QStringList lines;
    for (const int place : forest.inTreeOrder()) {
        int depth = 0;
        // A parent is a place in nodes, not an ID, and a top node has a negative one. For A21 the
        // climb passes A2 and then A, so its depth is 2 and its name gets four spaces.
        for (int up = forest.nodes[place].parent; up >= 0; up = forest.nodes[up].parent)
            ++depth;
        lines.append(QString(depth * 2, QLatin1Char(' ')) + forest.nodes[place].name);
    }
    return lines;
}

} // namespace

// Forests are built from text rows or with add(), then compared as an indented outline, which
// shows order and depth at once. A node's place is its index in nodes, and IDs may repeat, so
// tests that need one node look it up with findFirst().
class NodeTreeTest : public QObject
{
    Q_OBJECT

private slots:
    void buildNodeForest_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("outline");
        QTest::newRow("levels in their order") << QStringList{"0:1:A:G", "0:2:B:G", "1:3:A1:P", "1:4:A2:G", "4:5:A21:P"}
                                               << QStringList{"A", "  A1", "  A2", "    A21", "B"};
        // No row has ID 9, so a walk down from parent 0 never reaches key 9, nor the row that
        // hangs below it under key 2.
        QTest::newRow("orphans left out")
            << QStringList{"0:1:A:G", "9:2:orphan:P", "2:3:below orphan:P"} << QStringList{"A"};
        QTest::newRow("a row left out takes its branch")
            << QStringList{"0:1:A:G", "0:2:skip:G", "2:3:under skip:P"} << QStringList{"A"};
        // ID 0 under parent 0: shown once, its branch not repeated for ever.
        QTest::newRow("a node that is its own parent")
            << QStringList{"0:0:self:G", "0:1:B:G", "1:2:B1:P"} << QStringList{"self", "B", "  B1"};
        // Two rows with one ID: the branch under the second stops where it would repeat.
        QTest::newRow("a cycle through two rows")
            << QStringList{"0:1:A:G", "1:2:B:G", "2:1:A again:G"} << QStringList{"A", "  B", "    A again"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }

    void buildNodeForest()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, outline);
        // The fetched locals hide the helpers of the same name, and this method hides the free
        // function, hence the qualified calls. A kind of -1 leaves the row out.
        const NodeForest forest = kolva::buildNodeForest(
            ::rows(rows), [](const TreeRow &row) { return row.name == "skip" ? -1 : presentationOrGroup(row); });
        QCOMPARE(::outline(forest), outline);
    }

    void buildNodeForest_aVeryDeepChain_isBuiltWithoutRecursion()
    {
        QStringList chain;
        const int depth = 200000;
        for (int id = 1; id <= depth; ++id)
            chain.append(QStringLiteral("%1:%2:n%2:G").arg(id - 1).arg(id));
        const NodeForest forest = kolva::buildNodeForest(rows(chain), presentationOrGroup);
        QCOMPARE(forest.size(), depth);
        // Nodes are stored in the order they were added, so in a single chain the last one is at
        // place 199999 and its parent at 199998.
        QCOMPARE(forest.nodes.last().parent, depth - 2);
        QCOMPARE(forest.inTreeOrder().last(), depth - 1);
    }

    void findFirst_followsTreeOrder_notTheOrderNodesWereAdded()
    {
        // Added level by level, as the documents catalogue does: the second group's child comes before the first
        // group's in the vector, after it in the tree.
        NodeForest forest;
        const int first = forest.add(-1, 1, 0, "first");
        const int second = forest.add(-1, 2, 0, "second");
        // Both children get ID 7, and this one is stored first. A plain scan of the vector would
        // find it before "under first", so the search below tells the two orders apart.
        forest.add(second, 7, 3, "under second");
        forest.add(first, 7, 3, "under first");
        QCOMPARE(outline(forest), QStringList({"first", "  under first", "second", "  under second"}));
        QCOMPARE(forest.nodes[forest.findFirst([](const TreeNode &node) { return node.id == 7; })].name,
                 QStringLiteral("under first"));
        QCOMPARE(forest.findFirst([](const TreeNode &node) { return node.id == 99; }), -1);
    }

    void prunedTo_keepsTheNodesAndTheirAncestors_inOrder()
    {
        NodeForest forest = kolva::buildNodeForest(
            rows({"0:1:A:G", "0:2:B:G", "1:3:A1:P", "1:4:A2:P", "2:5:B1:P", "4:6:A2 child:G"}), presentationOrGroup);
        // The slide repeats its page's ID, 4, and differs in kind. The lookup runs before the
        // slide is added, so it finds the page A2.
        forest.add(forest.findFirst([](const TreeNode &node) { return node.id == 4; }), 4, 2, "Slajd 2", 42);
        forest.add(forest.findFirst([](const TreeNode &node) { return node.id == 5; }), 5, 2, "Slajd 1", 51);
        const NodeForest pruned = forest.prunedTo([](const TreeNode &node) { return node.kind == 2; });
        // A, B, A2 and B1 are not of kind 2 but stay because a slide is below them. A1 and "A2
        // child" have no slide below and go.
        QCOMPARE(outline(pruned), QStringList({"A", "  A2", "    Slajd 2", "B", "  B1", "    Slajd 1"}));
        QCOMPARE(pruned.nodes[pruned.findFirst([](const TreeNode &node) { return node.kind == 2; })].data, 42);
        QVERIFY(forest.prunedTo([](const TreeNode &) { return false; }).isEmpty());
    }

    void model_isConsistent_andShowsTheNodes()
    {
        NodeTreeModel model;
        // Attached while the model is still empty, so the tester also watches the change made by
        // setForest().
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setForest(kolva::buildNodeForest(rows({"0:1:A:G", "0:2:B:P", "1:3:A1:P", "1:4:A2:G", "4:5:A21:P"}),
                                               presentationOrGroup));
        model.setKindIcon(1, QIcon());
        QCOMPARE(model.rowCount(), 2);
        const QModelIndex a = model.index(0, 0);
        const QModelIndex a2 = model.index(1, 0, a);
        const QModelIndex a21 = model.index(0, 0, a2);
        QCOMPARE(a21.data().toString(), QStringLiteral("A21"));
        QCOMPARE(a21.data(IdRole).toInt(), 5);
        QCOMPARE(a21.data(KindRole).toInt(), 1);
        QCOMPARE(a21.parent(), a2);
        QCOMPARE(a2.parent(), a);
        QVERIFY(!a.parent().isValid());
        QVERIFY(!a.data(Qt::DecorationRole).value<QIcon>().isNull());  // a group's own picture
        QVERIFY(a21.data(Qt::DecorationRole).value<QIcon>().isNull()); // replaced for its kind
        // Two top rows and one column: row 2 and column 1 are the first ones out of range.
        QVERIFY(!model.index(2, 0).isValid());
        QVERIFY(!model.index(0, 1).isValid());
        model.clear();
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_MAIN(NodeTreeTest)
#include "nodetree_test.moc"
