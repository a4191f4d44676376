/*
 * Turns a seed and options into a left-right symmetric maze, then into the JSON texts of its game
 * data. GenerateLayout draws the left half on a lattice of corridor rows and columns and mirrors
 * it into a character grid: '#' wall, '.' pellet, 'o' power pellet, ' ' bare road, 'n' nest wall,
 * 'i' nest inside, '-' nest door. GenerateGame runs CheckLayout on that grid before BuildStageMaze
 * translates it to tiles, from which the game's other documents are built. ReadPlan produces the
 * entries GenerateGame takes, while BuildMazesData and BuildBundleEntries work from the plan
 * alone.
 */
#include "tools/mazegen/maze_generator.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numeric>
#include <set>
#include <utility>

#include "game/round_model/model/interactive_object_type.h"
#include "kiln/data/record.h"
#include "kiln/services/random.h"

namespace nomzo::mazegen {

namespace {

// Outer size of the nest, walls included. The ring, the nest tiles and the area near the nest are
// derived from these two. The literals 3 and 11 in Lattice's constructor assume a height of 5, so
// a new height means changing them too.
constexpr int kNestWidth = 8;
constexpr int kNestHeight = 5;
// Ghosts crawl through this many tiles at each end of a tunnel.
constexpr int kTunnelSlowTiles = 3;

// The result converts to whichever kiln::Expected the caller returns, so one helper serves
// functions with different result types.
kiln::Unexpected Fail(std::string what) {
    return kiln::Unexpected{"mazegen", std::move(what)};
}

// Positions from a to b (both included) with steps of 3 to 5: corridors
// with wall bands of two to four tiles between them. b - a is 0 or 3 and up.
std::vector<int> Partition(int a, int b, kiln::Random& rng) {
    const int d = b - a;
    if (d <= 0) return {a};
    // The fewest steps are the distance over 5 rounded up, the most are the distance over 3
    // rounded down: a distance of 9 allows 2 or 3 steps. A distance of 1 or 2 would give 1 and 0
    // and leave Below no choices, so callers must keep the ends equal or at least 3 apart.
    const int fewest = (d + 4) / 5;
    const int most = d / 3;
    const int count =
        fewest + static_cast<int>(rng.Below(static_cast<std::uint32_t>(most - fewest + 1)));
    // Each step starts at its minimum of 3 and the remainder is dealt out one tile at a time. A
    // distance of 14 in 3 steps leaves 5 to deal, which might end as 5, 5 and 4.
    std::vector<int> steps(static_cast<std::size_t>(count), 3);
    int rest = d - 3 * count;
    while (rest > 0) {
        auto& step = steps[rng.Below(static_cast<std::uint32_t>(count))];
        // A step already at 5 is passed over and another is drawn. The loop ends because count is
        // at least the distance over 5, so the steps have room for the whole remainder.
        if (step < 5) {
            ++step;
            --rest;
        }
    }
    // The running sum ends exactly on b. Lattice depends on that when it looks up the ring's row
    // and column by value.
    std::vector<int> out{a};
    for (int step : steps) out.push_back(out.back() + step);
    return out;
}

// The lattice of the left half: corridor rows and columns, which crossings
// are kept, and which passages between them are open.
class Lattice {
public:
    // Lays out the grid lines and sizes the arrays; no passage is chosen yet. The options must
    // have passed CheckOptions. All draws come from one stream, so adding, removing or moving a
    // draw changes the mazes that existing seeds give.
    Lattice(const Options& o, kiln::Random& rng) : o_(o), rng_(rng) {
        half_ = o.width / 2;
        // Leaves room for half the nest and the ring itself: width 28 gives half_ 14 and ring_ 9,
        // with the nest on columns 10 to 13 of the left half.
        ring_ = half_ - kNestWidth / 2 - 1;
        cols_ = Partition(1, ring_, rng);
        // A corridor beside the centre line keeps a wall of two between it and
        // its mirror; without one the centre is a wide block.
        if (rng.Value01() < 0.6f) cols_.push_back(half_ - 2);
        // The ring sits about two fifths of the way down, with some jitter. The clamp keeps at
        // least 3 rows between row 1 and the ring, and between the ring's bottom and the last
        // corridor row, the shortest distance Partition can split. At height 15 both bounds are 4;
        // a smaller height would make them cross.
        const int span = o.height - 7;
        top_ = std::clamp(static_cast<int>(std::lround(span * 0.4f)) + rng.Range(-1, 2), 4,
                          o.height - 11);
        // The ring's two rows enclose the five rows of the nest: with top_ 10 the nest takes rows
        // 11 to 15 and bottom_ is 16.
        bottom_ = top_ + kNestHeight + 1;
        rows_ = Partition(1, top_, rng);
        // The start-row plan's small mazes keep it: it is their tunnel row.
        if (rng.Value01() < 0.7f || o.pellets == PelletPlan::START_ROW) {
            // This is the nest's middle row. It is added between the two partitions so that rows_
            // stays ascending, which the steps from i to i + 1 depend on. At height 15 the rows
            // are 1, 4, 7, 10 and 13, and 7 is the one row ChooseTunnels can use.
            rows_.push_back(top_ + 3);
        }
        const auto below = Partition(bottom_, o.height - 2, rng);
        rows_.insert(rows_.end(), below.begin(), below.end());
        topIdx_ = Index(rows_, top_);
        bottomIdx_ = Index(rows_, bottom_);
        // Nomzo starts on the first corridor row below the ring. It exists because the clamp
        // leaves 3 rows or more under bottom_, so the lower partition has at least two entries.
        nomzoIdx_ = bottomIdx_ + 1;
        ringIdx_ = Index(cols_, ring_);
        const std::size_t nodes = rows_.size() * cols_.size();
        active_.assign(nodes, false);
        forced_.assign(nodes, false);
        hOpen_.assign(nodes, false);
        vOpen_.assign(nodes, false);
        centreOpen_.assign(rows_.size(), false);
        tunnelOpen_.assign(rows_.size(), false);
    }

    // Call it once per object: Choose expects the open and forced flags as the constructor cleared
    // them, and Render reads what Choose leaves behind.
    kiln::Expected<Layout> Draw() {
        Choose();
        return Render();
    }

private:
    // An absent value would give list.size(). The constructor looks up values it has put in the
    // lists itself, so the results are real indexes.
    static int Index(const std::vector<int>& list, int value) {
        return static_cast<int>(std::find(list.begin(), list.end(), value) - list.begin());
    }
    int Rows() const { return static_cast<int>(rows_.size()); }
    int Row(int i) const { return rows_[static_cast<std::size_t>(i)]; }
    int Col(int j) const { return cols_[static_cast<std::size_t>(j)]; }
    int Cols() const { return static_cast<int>(cols_.size()); }
    // Row-major index shared by active_, forced_, hOpen_, vOpen_ and the union-find in Choose.
    std::size_t Node(int i, int j) const {
        return static_cast<std::size_t>(i) * cols_.size() + static_cast<std::size_t>(j);
    }
    // Between the ring's rows only the ring column and what lies left of it
    // exist; the nest fills the rest.
    bool ValidNode(int i, int j) const {
        return !(Row(i) > top_ && Row(i) < bottom_ && Col(j) > ring_);
    }
    // Valid means that the geometry allows the passage, whether or not its ends are active or it
    // is open.
    bool ValidH(int i, int j) const {
        return j + 1 < Cols() && ValidNode(i, j) && ValidNode(i, j + 1);
    }
    // The last test matters when the optional middle row is missing. The ring's top and bottom
    // rows are then neighbours in rows_ and both ends are valid nodes, so a column right of the
    // ring would otherwise run straight through the nest.
    bool ValidV(int i, int j) const {
        if (i + 1 >= Rows() || !ValidNode(i, j) || !ValidNode(i + 1, j)) return false;
        // No column passes the nest.
        return !(Col(j) > ring_ && Row(i) >= top_ && Row(i + 1) <= bottom_);
    }
    // Rows strictly between the ring's top and bottom have no centre passage, because the nest
    // lies across the centre line there.
    bool ValidCentre(int i) const {
        const int r = Row(i);
        return r <= top_ || r >= bottom_;
    }
    bool Active(int i, int j) const { return active_[Node(i, j)]; }

    // An edge is named by its left or upper node, so a passage has the same key from whichever end
    // it is seen. For centre edges j is the last column and just the row is used as the key.
    struct Edge {
        int kind;  // 0 horizontal (to j + 1), 1 vertical (to i + 1), 2 centre
        int i;
        int j;
    };
    bool IsOpen(const Edge& e) const {
        if (e.kind == 0) return hOpen_[Node(e.i, e.j)];
        if (e.kind == 1) return vOpen_[Node(e.i, e.j)];
        return centreOpen_[static_cast<std::size_t>(e.i)];
    }
    void SetOpen(const Edge& e, bool open) {
        if (e.kind == 0) hOpen_[Node(e.i, e.j)] = open;
        if (e.kind == 1) vOpen_[Node(e.i, e.j)] = open;
        if (e.kind == 2) centreOpen_[static_cast<std::size_t>(e.i)] = open;
    }
    // The far end of an edge seen from (i, j); the node itself for the centre.
    std::pair<int, int> Other(const Edge& e, int i, int j) const {
        // The edge must touch (i, j). If (i, j) is the node that names the edge, the far end lies
        // to the right or below, otherwise to the left or above.
        if (e.kind == 0) return e.j == j ? std::pair{i, j + 1} : std::pair{i, j - 1};
        if (e.kind == 1) return e.i == i ? std::pair{i + 1, j} : std::pair{i - 1, j};
        // A centre edge leads to the node's own mirror image, so a caller that asks whether the
        // far end is active is asking about the node itself.
        return {i, j};
    }
    // The edges that could meet a node, valid ones only.
    std::vector<Edge> EdgesOf(int i, int j) const {
        // Goes by geometry and ignores active_ and the open flags, so it still lists the
        // neighbours of a node that has just been switched off. DropJunctions and RemoveBlindEnds
        // rely on that.
        std::vector<Edge> out;
        if (ValidH(i, j)) out.push_back({0, i, j});
        if (j > 0 && ValidH(i, j - 1)) out.push_back({0, i, j - 1});
        if (ValidV(i, j)) out.push_back({1, i, j});
        if (i > 0 && ValidV(i - 1, j)) out.push_back({1, i - 1, j});
        if (j == Cols() - 1 && ValidCentre(i)) out.push_back({2, i, j});
        return out;
    }
    // Counts the open ways out of a node. A tunnel counts as one because it leads on to the other
    // side of the maze, so an outer node with a tunnel needs just one more passage.
    int Degree(int i, int j) const {
        int d = 0;
        for (const Edge& e : EdgesOf(i, j)) d += IsOpen(e) ? 1 : 0;
        if (j == 0 && tunnelOpen_[static_cast<std::size_t>(i)]) ++d;
        return d;
    }
    // Forced nodes are left out of the random drops in DropJunctions and are not retired by
    // RemoveBlindEnds.
    void Force(int i, int j) {
        active_[Node(i, j)] = true;
        forced_[Node(i, j)] = true;
    }

    // The order matters. Junctions are dropped while no passage is open, the tree joins what is
    // left, spare passages add loops, and tunnels come before RemoveBlindEnds because they count
    // in Degree.
    void Choose() {
        for (int i = 0; i < Rows(); ++i) {
            for (int j = 0; j < Cols(); ++j) active_[Node(i, j)] = ValidNode(i, j);
        }
        // The ring around the nest and Nomzo's crossing below it.
        std::vector<Edge> forcedEdges;
        // Forces the top and bottom of the ring from its corner to the last column, crossings and
        // passages alike. The mirror completes the other half.
        for (int j = ringIdx_; j < Cols(); ++j) {
            Force(topIdx_, j);
            Force(bottomIdx_, j);
            if (j + 1 < Cols()) {
                forcedEdges.push_back({0, topIdx_, j});
                forcedEdges.push_back({0, bottomIdx_, j});
            }
        }
        forcedEdges.push_back({2, topIdx_, Cols() - 1});
        forcedEdges.push_back({2, bottomIdx_, Cols() - 1});
        // The left side of the ring, passing through the middle row when there is one.
        for (int i = topIdx_; i < bottomIdx_; ++i) {
            Force(i, ringIdx_);
            forcedEdges.push_back({1, i, ringIdx_});
        }
        // Fixing this crossing and its centre passage guarantees road at the start tile beside the
        // centre line. Outside the START_ROW plan, the way from here to the ring is left to the
        // spanning tree.
        Force(nomzoIdx_, Cols() - 1);
        forcedEdges.push_back({2, nomzoIdx_, Cols() - 1});
        // This plan lays its pellets along the whole row, so the row has to be one unbroken
        // corridor from the outer column to the centre.
        if (o_.pellets == PelletPlan::START_ROW) {
            for (int j = 0; j < Cols(); ++j) {
                Force(nomzoIdx_, j);
                if (j + 1 < Cols()) forcedEdges.push_back({0, nomzoIdx_, j});
            }
        }
        // This has to run before passages are opened: it clears active_ and nothing else, so a
        // passage already opened to a dropped node would stay open.
        DropJunctions();

        // A random spanning tree over the kept crossings.
        std::vector<std::size_t> parent(active_.size());
        // Union-find over the nodes, each starting as a group of its own. It tells whether a
        // passage would join two separate groups or close a loop.
        std::iota(parent.begin(), parent.end(), std::size_t{0});
        // Climbs to the group's root and points the nodes it passes at their grandparents, which
        // keeps later lookups short.
        const auto find = [&parent](std::size_t n) {
            while (parent[n] != n) n = parent[n] = parent[parent[n]];
            return n;
        };
        // Meant for horizontal and vertical edges. A centre edge has a single node, which is why
        // the loop below opens it and skips the union.
        const auto ends = [this](const Edge& e) {
            return e.kind == 0 ? std::pair{Node(e.i, e.j), Node(e.i, e.j + 1)}
                               : std::pair{Node(e.i, e.j), Node(e.i + 1, e.j)};
        };
        // Merging the forced passages first makes the tree grow out from the ring and treat its
        // crossings as joined already.
        for (const Edge& e : forcedEdges) {
            SetOpen(e, true);
            if (e.kind == 2) continue;
            const auto [a, b] = ends(e);
            parent[find(a)] = find(b);
        }
        std::vector<Edge> candidates;
        for (int i = 0; i < Rows(); ++i) {
            for (int j = 0; j < Cols(); ++j) {
                if (ValidH(i, j) && Active(i, j) && Active(i, j + 1))
                    candidates.push_back({0, i, j});
                if (ValidV(i, j) && Active(i, j) && Active(i + 1, j))
                    candidates.push_back({1, i, j});
            }
        }
        // The shuffle is what makes the tree random. Edges are taken in this order, and one whose
        // ends are already joined goes to spare.
        rng_.Shuffle(candidates.begin(), candidates.end());
        std::vector<Edge> spare;
        for (const Edge& e : candidates) {
            if (IsOpen(e)) continue;
            const auto [a, b] = ends(e);
            if (find(a) != find(b)) {
                SetOpen(e, true);
                parent[find(a)] = find(b);
            } else {
                spare.push_back(e);
            }
        }
        // Switches off nodes the tree could not link to the ring. Passages left open among them
        // have no effect, because Render draws from active nodes.
        const std::size_t root = find(Node(topIdx_, ringIdx_));
        for (std::size_t n = 0; n < active_.size(); ++n) {
            if (active_[n] && find(n) != root) active_[n] = false;
        }
        // With loops at 0.4, a spare passage opens when its draw is under 0.4, and a centre
        // passage in the next loop when its draw is under 0.2. The centre passages of the ring and
        // of Nomzo's row are open already and stay so.
        for (const Edge& e : spare) {
            if (rng_.Value01() < o_.loops) SetOpen(e, true);
        }
        for (int i = 0; i < Rows(); ++i) {
            if (ValidCentre(i) && Active(i, Cols() - 1) && rng_.Value01() < o_.loops * 0.5f)
                centreOpen_[static_cast<std::size_t>(i)] = true;
        }
        ChooseTunnels();
        RemoveBlindEnds();
    }

    // Valid edges from a node to active nodes (the centre passage counts).
    int ActiveWays(int i, int j) const {
        // Counts the ways a node could have, open or not. The centre passage counts whenever the
        // node itself is active.
        int ways = 0;
        for (const Edge& e : EdgesOf(i, j)) {
            const auto [oi, oj] = Other(e, i, j);
            ways += Active(oi, oj) ? 1 : 0;
        }
        return ways;
    }

    // Walks the possible passages, open or not, from the ring's top left crossing, which is forced
    // and so still active. Reaching fewer nodes than are active means that some are cut off.
    bool ActiveConnected() const {
        std::vector<bool> seen(active_.size(), false);
        std::vector<std::pair<int, int>> stack{{topIdx_, ringIdx_}};
        std::size_t reached = 0;
        while (!stack.empty()) {
            const auto [i, j] = stack.back();
            stack.pop_back();
            if (seen[Node(i, j)]) continue;
            seen[Node(i, j)] = true;
            ++reached;
            for (const Edge& e : EdgesOf(i, j)) {
                const auto [oi, oj] = Other(e, i, j);
                if (Active(oi, oj) && !seen[Node(oi, oj)]) stack.emplace_back(oi, oj);
            }
        }
        return reached ==
               static_cast<std::size_t>(std::count(active_.begin(), active_.end(), true));
    }

    // Drops junctions at random, so wall blocks merge into bigger ones, but
    // only where the rest stays joined and every neighbour keeps two ways:
    // the maze keeps covering its whole grid.
    void DropJunctions() {
        std::vector<std::pair<int, int>> order;
        for (int i = 0; i < Rows(); ++i) {
            for (int j = 0; j < Cols(); ++j) {
                if (Active(i, j) && !forced_[Node(i, j)]) order.emplace_back(i, j);
            }
        }
        if (o_.sparseness > 0.0f) rng_.Shuffle(order.begin(), order.end());
        for (const auto& [i, j] : order) {
            if (!(rng_.Value01() < o_.sparseness)) continue;
            // The drop is made on trial and undone if the active nodes fall apart or an active
            // neighbour is left with fewer than two possible ways, which RemoveBlindEnds would
            // need. Later trials see earlier drops, so the shuffled order decides which of two
            // competing junctions goes.
            active_[Node(i, j)] = false;
            bool keeps = ActiveConnected();
            for (const Edge& e : EdgesOf(i, j)) {
                const auto [oi, oj] = Other(e, i, j);
                if (keeps && Active(oi, oj) && ActiveWays(oi, oj) < 2) keeps = false;
            }
            if (!keeps) active_[Node(i, j)] = true;
        }
    }

    void ChooseTunnels() {
        std::vector<int> candidates;
        // Leaves out the first and last rows, the ring's rows, Nomzo's row and rows whose outer
        // crossing is gone.
        for (int i = 1; i + 1 < Rows(); ++i) {
            if (i == topIdx_ || i == bottomIdx_ || i == nomzoIdx_ || !Active(i, 0)) continue;
            candidates.push_back(i);
        }
        // There may be fewer suitable rows than tunnels asked for. A count of 0 skips the loop, so
        // the division by 2 * count is not reached.
        const int count = std::min<int>(o_.tunnels, static_cast<int>(candidates.size()));
        // Five candidates and two tunnels give the indexes 1 * 5 / 4 = 1 and 3 * 5 / 4 = 3. No
        // index repeats, since count is at most the number of candidates.
        for (int k = 0; k < count; ++k) {
            // Spread over the rows: the k-th of `count` equal shares.
            const std::size_t at = static_cast<std::size_t>(
                (2 * k + 1) * static_cast<int>(candidates.size()) / (2 * count));
            tunnelOpen_[static_cast<std::size_t>(candidates[at])] = true;
        }
    }

    // Gives each active node with fewer than two open ways another passage, or retires it if there
    // is none to open. Retiring a node can leave a neighbour short, so passes repeat until one
    // changes nothing. That point comes because retired nodes do not return, and between
    // retirements passages are opened but not closed.
    void RemoveBlindEnds() {
        for (bool changed = true; changed;) {
            changed = false;
            for (int i = 0; i < Rows(); ++i) {
                for (int j = 0; j < Cols(); ++j) {
                    if (!Active(i, j) || Degree(i, j) >= 2) continue;
                    std::vector<Edge> closed;
                    for (const Edge& e : EdgesOf(i, j)) {
                        const auto [oi, oj] = Other(e, i, j);
                        if (!IsOpen(e) && Active(oi, oj)) closed.push_back(e);
                    }
                    if (!closed.empty()) {
                        // Opens one passage per visit; a node that is still short is picked up by
                        // the next pass.
                        SetOpen(closed[rng_.Below(static_cast<std::uint32_t>(closed.size()))],
                                true);
                        changed = true;
                    } else if (!forced_[Node(i, j)]) {
                        // The passages must be closed along with the node. A neighbour would
                        // otherwise still count them in Degree, and Render would carve a stub
                        // towards the gap. A forced node with nothing left to open stays as it is,
                        // and CheckLayout reports any dead end that results.
                        active_[Node(i, j)] = false;
                        for (const Edge& e : EdgesOf(i, j)) SetOpen(e, false);
                        // The flag belongs to the row, so it is cleared just when the retired node
                        // is the outer one, from which the tunnel opens.
                        tunnelOpen_[static_cast<std::size_t>(i)] =
                            tunnelOpen_[static_cast<std::size_t>(i)] && j != 0;
                        changed = true;
                    }
                }
            }
        }
    }

    // Carves corridors out of solid wall, lays the ring and nest over them, then sets the pellets
    // and mirrors last. Later steps overwrite earlier ones, so the order decides what a shared
    // tile becomes.
    kiln::Expected<Layout> Render() {
        const int w = o_.width;
        const int h = o_.height;
        std::vector<std::string> g(static_cast<std::size_t>(h),
                                   std::string(static_cast<std::size_t>(half_), '#'));
        const auto set = [&g](int r, int c, char ch) {
            g[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = ch;
        };
        for (int i = 0; i < Rows(); ++i) {
            const int r = Row(i);
            for (int j = 0; j < Cols(); ++j) {
                if (!Active(i, j)) continue;
                const int c = Col(j);
                set(r, c, '.');
                // A node draws its own tile and its passages to the right and down, stopping short
                // of the next node, which draws itself. Passages are not opened past the last
                // column or row, so Col(j + 1) and Row(i + 1) exist here.
                if (hOpen_[Node(i, j)]) {
                    for (int x = c + 1; x < Col(j + 1); ++x) set(r, x, '.');
                }
                if (vOpen_[Node(i, j)]) {
                    for (int y = r + 1; y < Row(i + 1); ++y) set(y, c, '.');
                }
                // Fills up to the centre line and leaves the rest to the mirror. With the last
                // column at 12 and half_ 14 this is the single tile 13; with the last column at 9
                // it is tiles 10 to 13.
                if (j == Cols() - 1 && centreOpen_[static_cast<std::size_t>(i)]) {
                    for (int x = c + 1; x < half_; ++x) set(r, x, '.');
                }
                // Column 0 is border wall, so opening it makes the tunnel's mouth, a road tile
                // without a pellet.
                if (j == 0 && tunnelOpen_[static_cast<std::size_t>(i)]) set(r, 0, ' ');
            }
        }
        // The ring carries no pellets; the nest sits inside it.
        for (int c = ring_; c < half_; ++c) {
            set(top_, c, ' ');
            set(bottom_, c, ' ');
        }
        for (int r = top_; r <= bottom_; ++r) set(r, ring_, ' ');
        const int nestTop = top_ + 1;
        for (int r = nestTop; r < nestTop + kNestHeight; ++r) {
            for (int c = ring_ + 1; c < half_; ++c) {
                // The right wall needs no test, because the half ends inside the nest and the
                // mirror adds it. The three rows between top and bottom become 'i'.
                const bool edge = r == nestTop || r == nestTop + kNestHeight - 1 || c == ring_ + 1;
                set(r, c, edge ? 'n' : 'i');
            }
        }
        set(nestTop, half_ - 1, '-');
        // The door tile above and the start tile below both touch the centre line, so mirroring
        // turns each into a pair.
        const int nomzoRow = Row(nomzoIdx_);
        set(nomzoRow, half_ - 1, ' ');
        if (o_.pellets == PelletPlan::START_ROW) {
            // Wipes the pellets and then refills the start row alone, with a power pellet at its
            // outer end; the powerPellets option is not read here. At width 18 columns 1 to 7 are
            // filled, which makes 12 pellets and 2 power pellets after mirroring.
            for (auto& row : g) std::replace(row.begin(), row.end(), '.', ' ');
            for (int c = 1; c < half_ - 1; ++c) set(nomzoRow, c, c == 1 ? 'o' : '.');
        } else {
            PlacePowerPellets(g);
        }
        Layout layout;
        layout.width = w;
        layout.height = h;
        layout.nestTop = nestTop;
        layout.nomzoRow = nomzoRow;
        for (int i = 0; i < Rows(); ++i) {
            if (tunnelOpen_[static_cast<std::size_t>(i)]) layout.tunnelRows.push_back(Row(i));
        }
        // The row and its reversed copy together are 2 * half_ wide, which equals the width
        // because CheckOptions demands an even one.
        for (const std::string& left : g)
            layout.rows.push_back(left + std::string(left.rbegin(), left.rend()));
        return layout;
    }

    // Power pellets on the outer column's junctions, spread from top to
    // bottom; the next column's when the outer one has too few.
    void PlacePowerPellets(std::vector<std::string>& g) const {
        // The mirror doubles what is placed here, so half the requested number is enough.
        const int pairs = o_.powerPellets / 2;
        if (pairs <= 0) return;
        for (int j = 0; j < std::min(2, Cols()); ++j) {
            std::vector<int> spots;
            for (int i = 0; i < Rows(); ++i) {
                // Passes over Nomzo's row and the tunnel rows. The test for '.' below drops the
                // tiles that the ring has blanked.
                if (!Active(i, j) || i == nomzoIdx_ || tunnelOpen_[static_cast<std::size_t>(i)])
                    continue;
                const int r = Row(i);
                if (g[static_cast<std::size_t>(r)][static_cast<std::size_t>(Col(j))] == '.')
                    spots.push_back(r);
            }
            // A column takes all the power pellets or none. If neither of the two columns has
            // enough spots, none are placed.
            if (static_cast<int>(spots.size()) < pairs) continue;
            // The first and last spots are both used when there are two pairs or more: 6 spots and
            // 3 pairs give the indexes 0, 5 / 2 = 2 and 5. A single pair takes the top spot, which
            // also avoids dividing by pairs - 1 = 0.
            for (int k = 0; k < pairs; ++k) {
                const std::size_t at =
                    pairs == 1 ? 0
                               : static_cast<std::size_t>(k * (static_cast<int>(spots.size()) - 1) /
                                                          (pairs - 1));
                g[static_cast<std::size_t>(spots[at])][static_cast<std::size_t>(Col(j))] = 'o';
            }
            return;
        }
    }

    // Both are references, so the options and the generator must outlive the lattice.
    // GenerateLayout goes on drawing from the same generator afterwards.
    const Options& o_;
    kiln::Random& rng_;
    // Number of columns in the left half; the centre line runs just right of column half_ - 1.
    int half_ = 0;
    int ring_ = 0;  // the ring's left column
    int top_ = 0;   // the ring's top row
    int bottom_ = 0;
    // Ascending tile positions of the corridors. ring_, top_ and bottom_ are tile positions too,
    // while the members ending in Idx_ are indexes into these lists.
    std::vector<int> cols_;
    std::vector<int> rows_;
    int topIdx_ = 0;
    int bottomIdx_ = 0;
    int nomzoIdx_ = 0;
    int ringIdx_ = 0;
    // One entry per node, telling whether the crossing is part of the maze.
    std::vector<bool> active_;
    std::vector<bool> forced_;
    // Passage from a node to its right-hand neighbour; vOpen_ holds the one to the node below.
    std::vector<bool> hOpen_;
    std::vector<bool> vOpen_;
    // One entry per row, unlike the arrays above, and the same goes for tunnelOpen_.
    std::vector<bool> centreOpen_;
    std::vector<bool> tunnelOpen_;
};

// Palettes of our own: the inside of the walls, their edge line, the second
// line of the outer walls, and the nest door.
struct Palette {
    // These are written as "#rrggbb", the form that Hex reads.
    const char* interior;
    const char* edge;
    const char* second;
    const char* door;
};
// GenerateLayout draws an index below this table's size, so adding or removing an entry can change
// the palette that an existing seed picks.
constexpr std::array<Palette, 8> kPalettes{{
    {"#08302e", "#2fd3c0", "#a8fff4", "#ffd27a"},
    {"#3a1206", "#ff7a3a", "#ffc9a0", "#9ad8ff"},
    {"#10300c", "#6fd14a", "#c8ffb0", "#ff9ad0"},
    {"#1c0e3a", "#8f6bff", "#d6c8ff", "#ffe07a"},
    {"#3a0c1e", "#ff5c8a", "#ffc0d4", "#9affd0"},
    {"#302606", "#f2c230", "#fff0b0", "#ff9a9a"},
    {"#0a2238", "#58b8ff", "#d0ecff", "#ffb0ff"},
    {"#2e1a0c", "#d08a4a", "#f4d4b0", "#a0ffe0"},
}};

// Reads pairs of hex digits after the '#': "#08302e" gives 8, 48, 46 and alpha 255, while a
// nine-character text such as "#00000000" brings its own alpha. There is no error result;
// std::stoi throws on a pair that does not start with a hex digit.
kiln::Color32 Hex(std::string_view text) {
    const auto byte = [&text](std::size_t at) {
        return static_cast<std::uint8_t>(std::stoi(std::string(text.substr(at, 2)), nullptr, 16));
    };
    kiln::Color32 c{byte(1), byte(3), byte(5), 255};
    if (text.size() == 9) c.a = byte(7);
    return c;
}

// Both variants list the same nine roles. The blink one replaces the wall colours with greys and
// white but keeps the palette's door.
std::vector<StageMazeColorData> Colors(const Palette& p, bool blink) {
    using R = EVisualTileColorType;
    const auto entry = [](R role, std::string_view hex) {
        return StageMazeColorData{role, Hex(hex)};
    };
    if (blink) {
        return {entry(R::ROAD, "#000000"),
                entry(R::INTERIOR, "#202020"),
                entry(R::TRANS_EDGE_INNER, "#202020"),
                entry(R::TRANS_EDGE_OUTER, "#ffffff"),
                entry(R::EDGE, "#ffffff"),
                entry(R::SECOND_EDGE, "#d0d0d0"),
                entry(R::SECOND_EDGE_TRANS, "#d0d0d0"),
                entry(R::NEST_DOOR, p.door),
                entry(R::EXTERIOR, "#00000000")};
    }
    return {entry(R::ROAD, "#000000"),
            entry(R::INTERIOR, p.interior),
            entry(R::TRANS_EDGE_INNER, p.interior),
            entry(R::TRANS_EDGE_OUTER, p.edge),
            entry(R::EDGE, p.edge),
            entry(R::SECOND_EDGE, p.second),
            entry(R::SECOND_EDGE_TRANS, p.second),
            entry(R::NEST_DOOR, p.door),
            entry(R::EXTERIOR, "#00000000")};
}

// Nest walls and the door count as wall here. So does everything outside the grid, since At
// returns '#' there, and border tiles thus get no edge on their outer side.
bool RoadOrNest(const Layout& l, int r, int c) {
    const char ch = l.At(r, c);
    return ch == '.' || ch == 'o' || ch == ' ' || ch == 'i';
}

// The tile sheet's piece for a wall tile: an edge on each side that meets
// road, a corner where two do, an inner corner where road only touches a
// corner. Outer walls (joined to the border) draw the double line.
kiln::Expected<EVisualTileType> WallVisual(const Layout& l, int r, int c, bool outer) {
    const bool n = RoadOrNest(l, r - 1, c);
    const bool s = RoadOrNest(l, r + 1, c);
    const bool w = RoadOrNest(l, r, c - 1);
    const bool e = RoadOrNest(l, r, c + 1);
    const std::string pre = outer ? "DOUBLE_" : "";
    // Finds the piece by its enumerator's name, so the strings put together below must match
    // EVisualTileType to the letter. A name without a match becomes an error, not a default tile.
    const auto named = [](const std::string& name) -> kiln::Expected<EVisualTileType> {
        for (int v = 0; v < static_cast<int>(EVisualTileType::TileType_COUNT); ++v) {
            if (kiln::EnumName(static_cast<EVisualTileType>(v)) == name)
                return static_cast<EVisualTileType>(v);
        }
        return Fail("no tile piece " + name);
    };
    // A tile shows one piece, and the names built below have none for road on opposite sides.
    if ((n && s) || (w && e))
        return Fail(fmt::format("the wall at row {}, column {} is one tile thin", r, c));
    const bool tl = RoadOrNest(l, r - 1, c - 1);
    const bool tr = RoadOrNest(l, r - 1, c + 1);
    const bool bl = RoadOrNest(l, r + 1, c - 1);
    const bool br = RoadOrNest(l, r + 1, c + 1);
    if (n || s || w || e) {
        // After the check above, at most one of n and s is set, and at most one of w and e. Road
        // above and to the left of an outer wall gives DOUBLE_EDGE_TOP_LEFT.
        const char* vert = n ? "TOP" : (s ? "BOTTOM" : nullptr);
        const char* hor = w ? "LEFT" : (e ? "RIGHT" : nullptr);
        if (vert && hor) return named(pre + "EDGE_" + vert + "_" + hor);
        // The corners across from the road side must be wall.
        const bool far = n ? (bl || br) : s ? (tl || tr) : w ? (tr || br) : (tl || bl);
        if (far) {
            return Fail(fmt::format(
                "the wall at row {}, column {} is one tile thin across a corner", r, c));
        }
        return named(pre + "EDGE_" + (vert ? vert : hor));
    }
    // All four sides are wall at this point, so road can touch the corners alone. Road at the top
    // left gives INNER_EDGE_TOP_LEFT; no road at all gives the plain INTERIOR, for outer walls as
    // well.
    const int corners = tl + tr + bl + br;
    if (corners > 1)
        return Fail(fmt::format("the wall at row {}, column {} has road at two corners", r, c));
    if (corners == 0) return EVisualTileType::INTERIOR;
    return named(pre + "INNER_EDGE_" +
                 (tl   ? "TOP_LEFT"
                  : tr ? "TOP_RIGHT"
                  : bl ? "BOTTOM_LEFT"
                       : "BOTTOM_RIGHT"));
}

// Spreads from the border's wall tiles through walls that share a side. A block with road all
// round is not reached and so draws the single line.
std::set<std::pair<int, int>> OuterWalls(const Layout& l) {
    std::set<std::pair<int, int>> seen;
    std::vector<std::pair<int, int>> stack;
    for (int r = 0; r < l.height; ++r) {
        for (int c = 0; c < l.width; ++c) {
            if ((r == 0 || r == l.height - 1 || c == 0 || c == l.width - 1) && l.At(r, c) == '#')
                stack.emplace_back(r, c);
        }
    }
    while (!stack.empty()) {
        const auto [r, c] = stack.back();
        stack.pop_back();
        // A tile may be pushed several times before its first visit; the failed insert drops the
        // repeats.
        if (!seen.insert({r, c}).second) continue;
        for (const auto& [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const bool inside = r + dr >= 0 && r + dr < l.height && c + dc >= 0 && c + dc < l.width;
            if (inside && l.At(r + dr, c + dc) == '#') stack.emplace_back(r + dr, c + dc);
        }
    }
    return seen;
}

// Expects an 'n' tile, as whatever matches no test is taken for a side wall. Corners and door
// posts are tested before the plain top and bottom, which would otherwise claim them. At width 28
// left is 10, right is 17, the door covers 13 and 14, and the posts are 12 and 15.
EVisualTileType NestVisual(const Layout& l, int r, int c) {
    using V = EVisualTileType;
    const int top = l.nestTop;
    const int bottom = top + kNestHeight - 1;
    const int left = l.width / 2 - kNestWidth / 2;
    const int right = l.width - 1 - left;
    const int doorLeft = l.width / 2 - 1;
    if (r == top && c == left) return V::NEST_TOP_LEFT;
    if (r == top && c == right) return V::NEST_TOP_RIGHT;
    if (r == bottom && c == left) return V::NEST_BOTTOM_LEFT;
    if (r == bottom && c == right) return V::NEST_BOTTOM_RIGHT;
    if (r == top && c == doorLeft - 1) return V::NEST_ENTRY_LEFT;
    if (r == top && c == doorLeft + 2) return V::NEST_ENTRY_RIGHT;
    if (r == top) return V::NEST_TOP;
    if (r == bottom) return V::NEST_BOTTOM;
    return c == left ? V::NEST_LEFT : V::NEST_RIGHT;
}

// Callers pass column width / 2 - 1, the left one of the two middle columns. An even width has no
// middle tile, hence the subposition towards the right.
ObjectInMazePositionWithSubposition Place(int row, int column) {
    ObjectInMazePositionWithSubposition p;
    p.m_nRowPosition = row;
    p.m_nColumnPosition = column;
    p.m_eTileSubpositionType = ETileSubpositionType::CENTER_RIGHT;
    return p;
}

// A pellet that BuildStageMaze has turned into the hat trigger is not counted.
int CountPellets(const StageMazeData& maze) {
    int count = 0;
    for (const TileData& t : maze.m_arrTilesData) {
        for (EInteractiveObjectType kind : t.m_arrInteractiveObjects) {
            count += kind == EInteractiveObjectType::PELLET ||
                     kind == EInteractiveObjectType::POWER_PELLET;
        }
    }
    return count;
}

// Leaves out the alpha, so transparency is lost in the text.
std::string Rgb(const kiln::Color32& c) {
    return fmt::format("#{:02x}{:02x}{:02x}", c.r, c.g, c.b);
}

// Searches the normal colours, not the blinking ones, and falls back to white when the role has no
// entry.
std::string RoleColor(const StageMazeData& maze, EVisualTileColorType role) {
    for (const auto& entry : maze.m_arrNormalColorsList) {
        if (entry.m_eVisualTileColorType == role) return Rgb(entry.m_pColor32);
    }
    return "#ffffff";
}

}  // namespace

// Reading wall outside the grid lets callers look at neighbours without bounds checks of their
// own. Wrapping through a tunnel is left to the caller, as in CheckLayout.
char Layout::At(int row, int column) const {
    if (row < 0 || row >= height || column < 0 || column >= width) return '#';
    return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

bool Layout::IsRoad(int row, int column) const {
    const char ch = At(row, column);
    return ch == '.' || ch == 'o' || ch == ' ';
}

kiln::Expected<void> CheckOptions(const Options& o) {
    // The maze is a half and its mirror, so the width must be even. At 18 the ring column is 4,
    // exactly the 3 tiles from column 1 that Partition needs; 16 would leave 2.
    if (o.width < 18 || o.width > 40 || o.width % 2 != 0)
        return Fail(fmt::format("width {} is not an even number from 18 to 40", o.width));
    if (o.height < 15 || o.height > 41)
        return Fail(fmt::format("height {} is not from 15 to 41", o.height));
    if (o.tunnels < 0 || o.tunnels > 3) return Fail(fmt::format("{} tunnels: 0 to 3", o.tunnels));
    // Power pellets come in mirrored pairs, so an odd number could not be met.
    if (o.powerPellets < 0 || o.powerPellets > 8 || o.powerPellets % 2 != 0)
        return Fail(fmt::format("{} power pellets: an even number from 0 to 8", o.powerPellets));
    // The negated range also rejects NaN, which fails both comparisons.
    if (!(o.sparseness >= 0.0f && o.sparseness <= 0.6f)) return Fail("sparseness is from 0 to 0.6");
    if (!(o.loops >= 0.0f && o.loops <= 1.0f)) return Fail("loops is from 0 to 1");
    // Negative values pass, because GenerateLayout takes them as a request for a random palette.
    if (o.palette >= static_cast<int>(kPalettes.size()))
        return Fail(fmt::format("palette {}: there are {}", o.palette, kPalettes.size()));
    if (o.name.empty()) return Fail("the maze needs a name");
    return {};
}

kiln::Expected<Layout> GenerateLayout(const Options& options) {
    if (auto ok = CheckOptions(options); !ok) return kiln::Unexpected{ok.error()};
    kiln::Random rng(options.seed);
    Lattice lattice(options, rng);
    auto layout = lattice.Draw();
    if (!layout) return layout;
    // This draw comes after the maze is finished, so naming a palette in the options changes the
    // colours and leaves the seed's layout alone.
    layout->paletteIndex =
        options.palette >= 0
            ? options.palette
            : static_cast<int>(rng.Below(static_cast<std::uint32_t>(kPalettes.size())));
    return layout;
}

// Judges the finished grid without knowing how it was made. Faults are collected rather than
// stopping at the first, except that a bad start tile ends the check early; an empty list means
// the layout passed.
std::vector<std::string> CheckLayout(const Layout& l) {
    std::vector<std::string> faults;
    for (int r = 0; r < l.height; ++r) {
        const std::string& row = l.rows[static_cast<std::size_t>(r)];
        if (!std::equal(row.begin(), row.end(), row.rbegin()))
            faults.push_back(fmt::format("row {} is not mirrored", r));
    }
    std::set<std::pair<int, int>> roads;
    int pellets = 0;
    for (int r = 0; r < l.height; ++r) {
        for (int c = 0; c < l.width; ++c) {
            if (!l.IsRoad(r, c)) continue;
            roads.insert({r, c});
            pellets += l.At(r, c) != ' ';
        }
    }
    if (pellets == 0) faults.push_back("the maze has no pellets");
    // Adding the width before the modulo keeps column 0 - 1 from going negative: at width 28 it
    // becomes 27. The two mouths of a tunnel are thus each other's neighbours and do not count as
    // blind ends. Rows do not wrap.
    const auto neighbours = [&l](int r, int c) {
        std::vector<std::pair<int, int>> out;
        for (const auto& [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            // Tunnels wrap from one side to the other.
            const int cc = (c + dc + l.width) % l.width;
            if (l.IsRoad(r + dr, cc)) out.emplace_back(r + dr, cc);
        }
        return out;
    };
    for (const auto& [r, c] : roads) {
        if (neighbours(r, c).size() < 2)
            faults.push_back(fmt::format("the road at row {}, column {} ends blind", r, c));
        // Each road tile is tried as the upper left of a 2 by 2 square, so a square of road is
        // reported once.
        if (l.IsRoad(r, c + 1) && l.IsRoad(r + 1, c) && l.IsRoad(r + 1, c + 1))
            faults.push_back(fmt::format("the road at row {}, column {} is two tiles wide", r, c));
    }
    const std::pair<int, int> start{l.nomzoRow, l.width / 2 - 1};
    // The walk below needs a road tile to start from; without one the count of unreachable tiles
    // would mean nothing.
    if (!roads.count(start)) {
        faults.push_back("Nomzo's start is no road");
        return faults;
    }
    std::set<std::pair<int, int>> seen;
    std::vector<std::pair<int, int>> stack{start};
    while (!stack.empty()) {
        const auto p = stack.back();
        stack.pop_back();
        if (!seen.insert(p).second) continue;
        for (const auto& n : neighbours(p.first, p.second)) stack.push_back(n);
    }
    // The walk adds road tiles alone, so seen is a subset of roads and the subtraction cannot wrap
    // below zero.
    if (seen.size() != roads.size())
        faults.push_back(
            fmt::format("{} road tiles cannot be reached", roads.size() - seen.size()));
    return faults;
}

// Tiles are stored row by row, so (r, c) sits at r * width + c, the formula
// BuildPreviewDescription reads them by. A wall that no piece fits ends the build with an error.
kiln::Expected<StageMazeData> BuildStageMaze(const Layout& l, const Options& options) {
    StageMazeData maze;
    maze.m_szName = options.name;
    maze.m_nWidth = l.width;
    maze.m_nHeight = l.height;
    const auto outer = OuterWalls(l);
    const int ringLeft = l.width / 2 - kNestWidth / 2 - 1;
    const bool anyTunnel = !l.tunnelRows.empty();
    for (int r = 0; r < l.height; ++r) {
        const bool tunnelRow = anyTunnel && std::find(l.tunnelRows.begin(), l.tunnelRows.end(),
                                                      r) != l.tunnelRows.end();
        for (int c = 0; c < l.width; ++c) {
            TileData tile;
            tile.Name = fmt::format("{},{}", r, c);
            const char ch = l.At(r, c);
            if (ch == '#') {
                tile.m_eTileType = ETileType::BLOCKER;
                auto visual = WallVisual(l, r, c, outer.count({r, c}) > 0);
                if (!visual) return kiln::Unexpected{visual.error()};
                tile.m_eVisualTileType = *visual;
            } else if (ch == 'n') {
                tile.m_eTileType = ETileType::BLOCKER;
                tile.m_eVisualTileType = NestVisual(l, r, c);
            } else if (ch == '-') {
                tile.m_eTileType = ETileType::BLOCKER;
                tile.m_eVisualTileType = EVisualTileType::NEST_DOOR;
                tile.m_arrInteractiveObjects = {EInteractiveObjectType::NEST_DOOR};
            } else if (ch == 'i') {
                // The tile type stays at TileData's default here and on roads; walls and the door
                // are the ones set to BLOCKER.
                tile.m_eVisualTileType = EVisualTileType::NEST_INTERIOR;
            } else {
                // Covers the nest and its ring. At width 28 with nestTop 11 that is columns 9 to
                // 18 and rows 10 to 16, of which just the road tiles reach this branch.
                const bool near = c >= ringLeft && c <= l.width - 1 - ringLeft &&
                                  r >= l.nestTop - 1 && r <= l.nestTop + kNestHeight;
                tile.m_eVisualTileType = near ? EVisualTileType::NEST_NEAR : EVisualTileType::ROAD;
                if (ch == '.')
                    tile.m_arrInteractiveObjects.push_back(EInteractiveObjectType::PELLET);
                if (ch == 'o')
                    tile.m_arrInteractiveObjects.push_back(EInteractiveObjectType::POWER_PELLET);
                // At width 28 these are columns 0 to 2 and 25 to 27. The marker joins a pellet on
                // the same tile and does not replace it.
                if (tunnelRow && (c < kTunnelSlowTiles || c >= l.width - kTunnelSlowTiles))
                    tile.m_arrInteractiveObjects.push_back(
                        EInteractiveObjectType::GHOST_MOVE__ON_A_SPEED_SLOW_TILE);
            }
            maze.m_arrTilesData.push_back(std::move(tile));
        }
    }
    // Replaces the first plain pellet in row order, so exactly one tile carries the trigger if
    // there is any pellet. In a START_ROW maze that is column 2 of Nomzo's row, since column 1
    // holds a power pellet.
    if (options.hatTrigger) {
        for (TileData& tile : maze.m_arrTilesData) {
            auto& kinds = tile.m_arrInteractiveObjects;
            const auto pellet =
                std::find(kinds.begin(), kinds.end(), EInteractiveObjectType::PELLET);
            if (pellet == kinds.end()) continue;
            *pellet = EInteractiveObjectType::UNLOCK_HAT_TRIGGER;
            break;
        }
    }
    const int doorLeft = l.width / 2 - 1;
    maze.m_pNestDoorLeft.Name = "door";
    maze.m_pNestDoorLeft.m_nRowPosition = l.nestTop;
    maze.m_pNestDoorLeft.m_nColumnPosition = doorLeft;
    // Assigns through the base class, so just the position part of m_pNomzo is replaced and its
    // other fields are kept.
    static_cast<ObjectInMazePositionWithSubposition&>(maze.m_pNomzo) = Place(l.nomzoRow, doorLeft);
    maze.m_pNomzo.m_eStartDirection = EDirectionVector2Type::LEFT;
    // The index is also cast to EGhostID, so the order here decides which name goes with which id.
    const char* ghostNames[] = {"Dravo", "Sollo", "Kemmo", "Corlet"};
    for (int i = 0; i < 4; ++i) {
        GhostData ghost;
        ghost.Name = ghostNames[i];
        ghost.m_eTileSubpositionType = ETileSubpositionType::CENTER;
        ghost.m_eStartDirection =
            i == 0 ? EDirectionVector2Type::LEFT : EDirectionVector2Type::ZERO;
        ghost.m_eGhostId = static_cast<EGhostID>(i);
        ghost.m_bEnable = true;
        maze.m_arrGhostsList.push_back(ghost);
    }
    // The ring's row just below the nest, shared by the fruit and the ready text. The player text
    // goes on the ring's row above the nest.
    const int ringBottom = l.nestTop + kNestHeight;
    maze.m_pFruit = Place(ringBottom, doorLeft);
    maze.m_pTextReady = Place(ringBottom, doorLeft);
    maze.m_pTextPlayerOne = Place(l.nestTop - 1, doorLeft);
    maze.m_pPelletsColors.m_pPelletColor = {1.0f, 0.86f, 0.72f, 1.0f};
    maze.m_pPelletsColors.m_pPowerPelletColor = {1.0f, 0.86f, 0.72f, 1.0f};
    maze.m_pPelletsColors.m_pFatPelletColor = {1.0f, 0.7f, 0.4f, 1.0f};
    maze.m_pPelletsColors.m_pFastPelletColor = {0.6f, 1.0f, 0.6f, 1.0f};
    // The modulo keeps the index inside the table for layouts that did not come from
    // GenerateLayout; 9 would pick entry 1.
    const Palette& palette = kPalettes[static_cast<std::size_t>(l.paletteIndex) % kPalettes.size()];
    maze.m_arrNormalColorsList = Colors(palette, false);
    maze.m_arrBlinkColorsList = Colors(palette, true);
    return maze;
}

ProgressInfoData BuildProgressInfo(const GameNames& names, const StageMazeData& maze,
                                   const ProgressPlan& plan) {
    ProgressInfoData p;
    p.m_szName = names.ProgressInfo();
    p.m_nStartNumberOfLives = plan.lives;
    p.m_nBonusLifeMinScore = 10000;
    p.m_bAddExtraLifeOnEveryMultiple = false;
    p.m_eSpeedDifficulty = ESpeedDifficultyID::SPEED_ORIGINAL;
    p.m_pPelletSmallData = {10, 0};
    p.m_pPelletPowerData = {50, 2};
    p.m_pPelletFatData = {20, 1};
    p.m_pPelletFastData = {10, 0};
    p.m_arrGhostEatenScore = {200, 400, 800, 1600};
    const std::array<FruitData, 4> fruits{{{"FRUIT_CHERRIES", 100, 9500},
                                           {"FRUIT_STRAWBERRY", 300, 9500},
                                           {"FRUIT_PEACH", 500, 9500},
                                           {"FRUIT_APPLE", 700, 9500}}};
    p.m_arrGlobalFruitArrayRandom.assign(fruits.begin(), fruits.end());
    p.m_nVersion = 1;
    p.m_eProgressInfoType = EProgressInfoType::PROGRESS_TYPE_MAZE;
    p.m_nNumberOfStages = plan.stages;
    p.m_nMazePerStageLoopFromID = 0;
    // The pellet total is the basis for the per-stage thresholds below, so they scale with the
    // maze.
    const int pellets = CountPellets(maze);
    constexpr int kLastDifficulty = 4;
    for (int s = 0; s < plan.stages; ++s) {
        MazePerStageData stage;
        stage.m_szInfoName = fmt::format("{}: {}", s, maze.m_szName);
        stage.m_szStageMazeName = maze.m_szName;
        stage.m_arrGhostsNestExitGlobalValues = {0, 7, 17, 32};
        // With 240 pellets the flags are 20 and 10. With 14 pellets, as in the smallest START_ROW
        // maze, they shrink to 14 / 4 = 3 and 14 / 8 = 1.
        stage.m_nRemainingPelletsFirstDiffFlag = std::min(20, pellets / 4);
        stage.m_nRemainingPelletsSecondDiffFlag = std::min(10, pellets / 8);
        // Rises by one per stage up to the cap: a first difficulty of 2 gives 2, 3, 4, 4 and so
        // on.
        stage.m_nDifficultyFromStage0To20 = std::min(plan.firstDifficulty + s, kLastDifficulty);
        stage.m_arrBonusLifeMinScore = {10000};
        // The four fruits repeat in turn, so stage 4 has the cherries again.
        stage.m_pFruitData = fruits[static_cast<std::size_t>(s) % fruits.size()];
        // With 240 pellets the fruit shows after 72 and 168. The lower limits of 1 and 2 keep the
        // two values positive and apart in a maze with hardly any pellets.
        stage.m_arrFruitShowAfterXEatenPellets = {std::max(1, pellets * 3 / 10),
                                                  std::max(2, pellets * 7 / 10)};
        p.m_arrMazePerStage.push_back(std::move(stage));
    }
    return p;
}

// Refers to the stage and progress documents by name, so these must be the names GenerateGame
// builds the file paths from.
nlohmann::json BuildGameMazeDocument(const GameNames& names, const StageMazeData& maze) {
    // The preview sprite is drawn into the game's bundle beside this
    // document; the loader leaves it unset when the bundle is not loaded.
    nlohmann::json progress = nlohmann::json::object();
    progress["Name"] = "original";
    progress["m_pProgressInfoData"] = names.ProgressInfo();
    progress["m_eSpeedDifficulty"] = static_cast<int>(ESpeedDifficultyID::SPEED_ORIGINAL);
    nlohmann::json stage = nlohmann::json::object();
    stage["Name"] = maze.m_szName;
    stage["m_pStageMazeData"] = names.StageMaze();
    nlohmann::json game = nlohmann::json::object();
    game["m_szName"] = names.suffix;
    game["m_preview"] = names.Preview();
    // json::array is spelled out because a braced list holding one json value may otherwise be
    // taken as that value and not as a list of one.
    game["m_arrGameProgressInfoDatas"] = nlohmann::json::array({progress});
    game["m_arrGameStageMazes"] = nlohmann::json::array({stage});
    return game;
}

nlohmann::json BuildPreviewDescription(const GameNames& names, const StageMazeData& maze,
                                       int pixelsPerTile) {
    const int p = pixelsPerTile;
    const int w = maze.m_nWidth * p;
    const int h = maze.m_nHeight * p;
    const std::string wall = RoleColor(maze, EVisualTileColorType::EDGE);
    const std::string inside = RoleColor(maze, EVisualTileColorType::INTERIOR);
    const std::string door = RoleColor(maze, EVisualTileColorType::NEST_DOOR);
    nlohmann::json shapes = nlohmann::json::array();
    const auto box = [&shapes](int x, int y, int bw, int bh, const std::string& fill) {
        shapes.push_back({{"type", "box"}, {"rect", {x, y, bw, bh}}, {"fill", fill}});
    };
    // The black backdrop goes first so that the boxes added later can lie over it.
    box(0, 0, w, h, "#000000");
    const auto tile = [&maze](int r, int c) -> const TileData& {
        const int at = r * maze.m_nWidth + c;
        return maze.m_arrTilesData[static_cast<std::size_t>(at)];
    };
    // Walls as runs of a row: the edge colour where a wall meets road, the
    // inside colour within the blocks.
    for (int r = 0; r < maze.m_nHeight; ++r) {
        // Row 0 is the top of the maze but y counts from the bottom: with 31 rows of 8 pixels, row
        // 0 lands at y 240 and row 30 at 0.
        const int y = (maze.m_nHeight - 1 - r) * p;
        // An empty string marks tiles that get no wall box: walkable ones and the door, which is
        // drawn in the second pass.
        const auto colour = [&](int c) -> std::string {
            const TileData& t = tile(r, c);
            if (t.m_eTileType == ETileType::WALKABLE ||
                t.m_eVisualTileType == EVisualTileType::NEST_DOOR)
                return {};
            return t.m_eVisualTileType == EVisualTileType::INTERIOR ? inside : wall;
        };
        for (int c = 0; c < maze.m_nWidth;) {
            // Joins neighbours of equal colour into one box to keep the list short. Two wall tiles
            // at columns 0 and 1 with 8 pixels each give a box 16 wide. Empty runs are stepped
            // over without a box.
            const std::string fill = colour(c);
            int end = c + 1;
            while (end < maze.m_nWidth && colour(end) == fill) ++end;
            if (!fill.empty()) box(c * p, y, (end - c) * p, p, fill);
            c = end;
        }
    }
    for (int r = 0; r < maze.m_nHeight; ++r) {
        const int y = (maze.m_nHeight - 1 - r) * p;
        for (int c = 0; c < maze.m_nWidth; ++c) {
            const TileData& t = tile(r, c);
            if (t.m_eVisualTileType == EVisualTileType::NEST_DOOR)
                box(c * p, y + p / 3, p, p / 3 + 1, door);
            // At 8 pixels per tile a pellet is a 2 by 2 dot at offset 3, and a power pellet a 6 by
            // 6 box inset by one. Other kinds, the hat trigger among them, draw nothing.
            for (EInteractiveObjectType kind : t.m_arrInteractiveObjects) {
                if (kind == EInteractiveObjectType::PELLET)
                    box(c * p + p / 2 - 1, y + p / 2 - 1, 2, 2, "#ffdcb8");
                if (kind == EInteractiveObjectType::POWER_PELLET)
                    box(c * p + 1, y + 1, p - 2, p - 2, "#ffdcb8");
            }
        }
    }
    nlohmann::json sprite = nlohmann::json::object();
    sprite["name"] = names.Preview();
    sprite["size"] = {w, h};
    sprite["pivot"] = {0.5, 0.5};
    sprite["ppu"] = 100;
    // Moves the list out, so box must not be called after this point.
    sprite["shapes"] = std::move(shapes);
    nlohmann::json description = nlohmann::json::object();
    description["name"] = names.PreviewAtlas();
    description["padding"] = 2;
    description["maxWidth"] = 1024;
    description["sprites"] = nlohmann::json::array({sprite});
    return description;
}

// The first bad entry rejects the whole plan, and the message names its suffix where one has been
// read.
kiln::Expected<std::vector<PlanEntry>> ReadPlan(const nlohmann::json& plan) {
    std::vector<PlanEntry> out;
    // The tests must stay in this order, since operator[] on a const json object requires the key
    // to exist.
    if (!plan.is_object() || !plan.contains("mazes") || !plan["mazes"].is_array())
        return Fail("a plan is {\"mazes\": [...]}");
    std::set<std::string> suffixes;
    std::set<int> ids;
    try {
        for (const auto& m : plan["mazes"]) {
            PlanEntry e;
            e.names.suffix = m.at("suffix").get<std::string>();
            // Suffixes must differ because the names and paths of a maze's files are made from
            // them.
            if (e.names.suffix.empty() || !suffixes.insert(e.names.suffix).second)
                return Fail("plan: empty or repeated suffix '" + e.names.suffix + "'");
            Options& o = e.options;
            o.seed = m.at("seed").get<std::uint64_t>();
            // value() keeps the default already in the struct when a key is missing. A value of
            // the wrong type throws, as at() also does for a missing key, and the catch below
            // turns that into an error.
            o.width = m.value("width", o.width);
            o.height = m.value("height", o.height);
            o.sparseness = m.value("sparseness", o.sparseness);
            o.loops = m.value("loops", o.loops);
            o.tunnels = m.value("tunnels", o.tunnels);
            o.powerPellets = m.value("power", o.powerPellets);
            o.palette = m.value("palette", o.palette);
            if (m.value("tutorial", false)) o.pellets = PelletPlan::START_ROW;
            o.hatTrigger = m.value("hatTrigger", false);
            o.name = e.names.suffix;
            // The unsigned char parameter matters: std::tolower is undefined for negative values
            // other than EOF, which a plain char can hold.
            std::transform(o.name.begin(), o.name.end(), o.name.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            e.progress.stages = m.value("stages", e.progress.stages);
            e.progress.firstDifficulty = m.value("difficulty", e.progress.firstDifficulty);
            e.progress.lives = m.value("lives", e.progress.lives);
            e.id = m.value("id", 0);
            e.title = m.value("title", std::string());
            // An id of 0, also the default, keeps the maze out of BuildMazesData's list and may
            // repeat; just positive ids have to be unique.
            if (e.id < 0 || (e.id > 0 && !ids.insert(e.id).second))
                return Fail(
                    fmt::format("plan: id {} of {} is negative or repeated", e.id, e.names.suffix));
            if (e.progress.stages < 1 || e.progress.lives < 1 || e.progress.firstDifficulty < 0)
                return Fail("plan: " + e.names.suffix + " needs stages and lives from 1");
            // GenerateLayout runs the same check, but doing it here reports a bad plan before a
            // maze is drawn.
            if (auto ok = CheckOptions(o); !ok)
                return Fail("plan: " + e.names.suffix + ": " + ok.error().Describe());
            out.push_back(std::move(e));
        }
    } catch (const nlohmann::json::exception& ex) {
        return Fail(std::string("plan: ") + ex.what());
    }
    return out;
}

// Returns paths with their contents and leaves the writing to the caller. A layout with faults is
// reported by its first one; no other seed is tried.
kiln::Expected<GeneratedGame> GenerateGame(const PlanEntry& entry) {
    auto layout = GenerateLayout(entry.options);
    if (!layout) return kiln::Unexpected{layout.error()};
    if (const auto faults = CheckLayout(*layout); !faults.empty())
        return Fail(entry.names.suffix + ": " + faults.front());
    auto maze = BuildStageMaze(*layout, entry.options);
    if (!maze) return kiln::Unexpected{maze.error().Within(entry.names.suffix)};
    GeneratedGame game;
    // The builders below read game.maze, so the moves come first, and neither layout nor maze may
    // be used after them.
    game.layout = std::move(*layout);
    game.maze = std::move(*maze);
    const GameNames& n = entry.names;
    game.files.emplace_back("data/" + n.StageMaze() + ".json", kiln::WriteRecord(game.maze) + "\n");
    game.files.emplace_back(
        "data/" + n.ProgressInfo() + ".json",
        kiln::WriteRecord(BuildProgressInfo(n, game.maze, entry.progress), true) + "\n");
    // BuildBundleEntries spells out the same paths for all four files, so change the two together.
    game.files.emplace_back("data/" + n.GameMazeData() + ".json",
                            BuildGameMazeDocument(n, game.maze).dump(1) + "\n");
    game.files.emplace_back("art/previews/" + n.Preview() + ".json",
                            BuildPreviewDescription(n, game.maze).dump() + "\n");
    return game;
}

nlohmann::json BuildMazesData(const std::vector<PlanEntry>& plan) {
    nlohmann::json mazes = nlohmann::json::array();
    for (const PlanEntry& e : plan) {
        if (e.id <= 0) continue;
        nlohmann::json resources = nlohmann::json::object();
        // The same name that BuildBundleEntries gives the maze's bundle.
        resources["game"] = e.names.GameMazeData();
        resources["coffeebreaks"] = "coffeebreaks_default";
        resources["fruits"] = "fruits_default";
        resources["ghosts"] = "ghosts_default";
        resources["pellets"] = "pellets_default";
        resources["nomzo"] = "nomzo_default";
        nlohmann::json m = nlohmann::json::object();
        m["name"] = e.title;
        m["id"] = e.id;
        m["randomFruits"] = false;
        m["resources"] = resources;
        m["origin"] = 2;  // free and shipped: playable offline
        m["promotionGroupId"] = 0;
        // The browser's tab follows the first stage's difficulty.
        m["difficulty"] = std::clamp(e.progress.firstDifficulty + 1, 1, 3);
        mazes.push_back(std::move(m));
    }
    nlohmann::json out = nlohmann::json::object();
    out["mazes"] = std::move(mazes);
    return out;
}

// Makes one bundle for each plan entry without looking at the id, so mazes that BuildMazesData
// leaves out are bundled too.
nlohmann::json BuildBundleEntries(const std::vector<PlanEntry>& plan) {
    nlohmann::json bundles = nlohmann::json::array();
    for (const PlanEntry& e : plan) {
        const GameNames& n = e.names;
        const auto data = [](const std::string& name) {
            nlohmann::json a = nlohmann::json::object();
            a["type"] = "data";
            a["file"] = "data/" + name + ".json";
            return a;
        };
        nlohmann::json shapes = nlohmann::json::object();
        shapes["type"] = "shapes";
        shapes["file"] = "art/previews/" + n.Preview() + ".json";
        nlohmann::json b = nlohmann::json::object();
        b["name"] = n.GameMazeData();
        // The three data documents and the preview's shapes, matching the four files GenerateGame
        // returns.
        b["assets"] = nlohmann::json::array(
            {data(n.GameMazeData()), data(n.ProgressInfo()), data(n.StageMaze()), shapes});
        bundles.push_back(std::move(b));
    }
    return bundles;
}

}  // namespace nomzo::mazegen
