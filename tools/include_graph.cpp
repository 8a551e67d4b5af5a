// The include graph of the program's sources, and a check that it runs one way.
//
//   quillory-include-graph SRC_DIR [--files]
//
// A unit is a file without its extension: a header and its source count as one. The report lists
// which folders each folder includes (and with --files, which units each unit includes), then
// every include that breaks the layers and every circle of units. The layers, lowest first:
// core/library, core/chart, core/app, core/setlist, core/output, then paper (setlists and charts
// on paper), then the window (pages) and the programs (cli, app.cpp, main.cpp, single_instance); a
// folder may include its own and lower layers only. The exit status is 1 when something breaks the
// rules, so the build's tests can run it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Graph = std::map<std::string, std::set<std::string>>;

// The folder of a unit: "core/library" for "core/library/song_text", "pages" for the whole window,
// "." for the files of src/ itself.
std::string folderOf(const std::string& unit)
{
    if (unit.rfind("core/", 0) == 0)
        return unit.substr(0, unit.find('/', 5));
    const size_t slash = unit.find('/');
    return slash == std::string::npos ? "." : unit.substr(0, slash);
}

int layerOf(const std::string& folder)
{
    static const std::vector<std::string> layers = {"core/library", "core/chart",  "core/app",
                                                    "core/setlist", "core/output", "paper"};
    const auto at = std::find(layers.begin(), layers.end(), folder);
    return at == layers.end() ? int(layers.size()) : int(at - layers.begin());
}

Graph readUnits(const fs::path& src)
{
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    Graph graph;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        fs::path relative = fs::relative(entry.path(), src);
        const std::string unit = relative.replace_extension().generic_string();
        std::set<std::string>& uses = graph[unit];
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, match, include))
                continue;
            fs::path target = match[1].str();
            if (!fs::exists(src / target))
                continue; // a header of the tests or the benchmarks, not of the program
            const std::string used = target.replace_extension().generic_string();
            if (used != unit)
                uses.insert(used);
        }
    }
    return graph;
}

// Every circle of units, each once, as the units in order.
std::vector<std::vector<std::string>> circles(const Graph& graph)
{
    // Tarjan's strongly connected components: a component of more than one unit is a circle.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> found;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        const auto uses = graph.find(v);
        if (uses != graph.end()) {
            for (const std::string& w : uses->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
        }
        if (low[v] != index[v])
            return;
        std::vector<std::string> component;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            component.push_back(w);
        } while (w != v);
        if (component.size() > 1) {
            std::sort(component.begin(), component.end());
            found.push_back(component);
        }
    };
    for (const auto& [unit, uses] : graph)
        if (!index.count(unit))
            visit(unit);
    return found;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: quillory-include-graph SRC_DIR [--files]\n");
        return 2;
    }
    const bool listFiles = argc > 2 && std::string(argv[2]) == "--files";
    const Graph graph = readUnits(argv[1]);

    Graph folders;
    std::vector<std::string> broken;
    for (const auto& [unit, uses] : graph) {
        const std::string from = folderOf(unit);
        folders[from];
        for (const std::string& used : uses) {
            const std::string to = folderOf(used);
            if (to != from)
                folders[from].insert(to);
            if (layerOf(to) > layerOf(from) ||
                (from.rfind("core/", 0) == 0 && to.rfind("core/", 0) != 0))
                broken.push_back(unit + " -> " + used);
        }
    }

    std::printf("Folders (lowest layer first), and the folders each includes:\n");
    std::vector<std::string> order;
    for (const auto& [folder, uses] : folders)
        order.push_back(folder);
    std::stable_sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
        return layerOf(a) < layerOf(b);
    });
    for (const std::string& folder : order) {
        std::string line;
        for (const std::string& used : folders[folder])
            line += (line.empty() ? "" : ", ") + used;
        std::printf("  %-14s -> %s\n", folder.c_str(), line.empty() ? "-" : line.c_str());
    }
    if (listFiles) {
        std::printf("\nUnits (a header and its source as one), and the units each includes:\n");
        for (const auto& [unit, uses] : graph) {
            std::string line;
            for (const std::string& used : uses)
                line += (line.empty() ? "" : ", ") + used;
            std::printf("  %s -> %s\n", unit.c_str(), line.empty() ? "-" : line.c_str());
        }
    }

    const auto found = circles(graph);
    std::printf("\nIncludes against the layers: %zu\n", broken.size());
    for (const std::string& b : broken)
        std::printf("  %s\n", b.c_str());
    std::printf("Circles of units: %zu\n", found.size());
    for (const auto& circle : found) {
        std::string line;
        for (const std::string& unit : circle)
            line += (line.empty() ? "" : ", ") + unit;
        std::printf("  %s\n", line.c_str());
    }
    return broken.empty() && found.empty() ? 0 : 1;
}
