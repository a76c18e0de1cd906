/*
 * Reads the source tree as plain text, line by line with regular expressions, and collects each
 * broken layering rule as one line of text in a report. Include records are gathered once for the
 * engine and once for the game and then passed from rule to rule; the remaining rules walk the
 * directories or reread headers themselves. The engine pass also builds a graph of folder
 * dependencies, and the cycle search turns that graph into the folder order. Paths are kept
 * relative to the source root with forward slashes, because nearly every rule decides by comparing
 * path prefixes. A broken rule doesn't stop the run, so one call reports the problems of all the
 * rules.
 */
#include "tools/layers/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {

// One include line as written: nothing is resolved on disk, so the target is the literal text
// between the delimiters.
struct Include {
    std::string file;  // relative to the source root, with forward slashes
    int line;
    std::string target;
    // True for <...>, false for quotes. The folder rules look at quoted includes and the backend
    // rule at angled ones, so this flag decides which rules see the line.
    bool angled;
};

// The comparison is case-sensitive and needs the dot, which extension() keeps: "Node.cpp" gives
// ".cpp".
bool isSource(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".c";
}

// compare() clips the range to the text's length, so a text shorter than the prefix simply
// compares unequal and needs no length check.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Gives the "file:line" form that opens a problem, such as engine/scene/Node.cpp:12.
std::string where(const Include& include) {
    return include.file + ":" + std::to_string(include.line);
}

// Every include line of every source file below root/dir.
std::vector<Include> readIncludes(const fs::path& root, const std::string& dir) {
    // Group 1 is the opening delimiter and group 2 the target: `#  include <jni.h>` gives "<" and
    // "jni.h". The anchor at the line start keeps out includes behind a // comment.
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> includes;
    const fs::path base = root / dir;
    // A folder that doesn't exist yields an empty list, so the include rules have nothing to
    // object to; the iterator below would throw instead.
    if (!fs::is_directory(base))
        return includes;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(base)) {
        if (entry.is_regular_file() && isSource(entry.path()))
            files.push_back(entry.path());
    }
    // Directory iteration has no defined order. Sorting keeps the order of problems, and the
    // include chosen as an edge's example, the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        std::ifstream in(path);
        std::string text;
        // generic_string() puts forward slashes on every platform, which the "engine/" and
        // "platform/" prefix tests depend on.
        const std::string relative = fs::relative(path, root).generic_string();
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch match;
            if (std::regex_search(text, match, kInclude))
                includes.push_back({relative, line, match[2].str(), match[1].str() == "<"});
        }
    }
    return includes;
}

// "engine/<folder>/..." -> folder; empty for anything else.
std::string engineFolderOf(const std::string& path) {
    // The prefix is 7 characters long, so the folder name starts at index 7. For
    // "engine/scene/Director.h" the next slash is at 12 and substr(7, 5) gives "scene". A file
    // directly in engine/ has no second slash and belongs to no folder.
    if (!startsWith(path, "engine/"))
        return "";
    const std::size_t slash = path.find('/', 7);
    return slash == std::string::npos ? "" : path.substr(7, slash - 7);
}

// Matches the folder at any depth below another one, so engine/physics/internal/Body.h counts. The
// slashes on both sides keep out names that merely contain the word.
bool isInternal(const std::string& path) {
    return path.find("/internal/") != std::string::npos;
}

// Public means inside an engine folder, outside internal/ and ending in .h; a .cpp may therefore
// include its own folder's internal headers.
bool isPublicEngineHeader(const std::string& path) {
    return !engineFolderOf(path).empty() && !isInternal(path) && fs::path(path).extension() == ".h";
}

// The backend a library header belongs to, or empty.
std::string backendOf(const Include& include) {
    // Backend libraries are recognised by angled includes alone; a quoted target is taken as a
    // project path.
    if (!include.angled)
        return "";
    const std::string& t = include.target;
    if (startsWith(t, "SDL") || startsWith(t, "SDL2/"))
        return "SDL";
    if (startsWith(t, "chipmunk/") || t == "chipmunk.h")
        return "Chipmunk";
    if (t == "jni.h")
        return "JNI";
    return "";
}

// Expects one of the names backendOf() returns, not an empty one: whatever is neither SDL nor
// Chipmunk falls through to the JNI rule. For SDL the kind of file matters too: engine/render/ may
// use it in a source but not in a .h, since a header would pass SDL on to everything that includes
// it.
bool backendAllowedIn(const std::string& backend, const std::string& file) {
    const bool source = fs::path(file).extension() != ".h";
    if (backend == "SDL")
        return startsWith(file, "platform/desktop/") ||
               (source && (startsWith(file, "engine/render/") || startsWith(file, "engine/text/")));
    if (backend == "Chipmunk")
        return startsWith(file, "engine/physics/internal/");
    return startsWith(file, "platform/android/");  // JNI: the Android binding only
}

// The folders that may include the director: the scene graph it runs, and the widgets and
// layouts above everything else. Actions, listeners, physics and everything below are handed
// what they need.
bool directorAllowedIn(const std::string& folder) {
    return folder == "scene" || folder == "ui" || folder == "layout";
}

// Holds the state of a single run. checkEngine() fills the edges and folders that findCycles()
// reads, and each rule adds to the same report.
class Checker {
  public:
    Checker(const fs::path& root, const fs::path& includeDir)
        : root_(root), includeDir_(includeDir) {}

    // The engine and game includes are read once and shared by two rules each, while the platform
    // folder is read for the backend rule alone. Staging is skipped without an include directory,
    // because there would be nothing to compare with.
    LayerCheck::Report run() {
        const std::vector<Include> engine = readIncludes(root_, "engine");
        const std::vector<Include> game = readIncludes(root_, "Classes");
        checkEngine(engine);
        checkGame(game);
        checkBackends(engine);
        checkBackends(game);
        checkBackends(readIncludes(root_, "platform"));
        if (!includeDir_.empty())
            checkStaging();
        checkTestMirror();
        checkSingletons();
        checkFactories();
        checkEngineDoc();
        return report_;
    }

  private:
    // The one place that adds to the list of problems, so problems appear in the order the rules
    // run.
    void problem(std::string text) { report_.problems.push_back(std::move(text)); }

    // Checks each quoted include by itself and records the folder dependencies on the way. The
    // cycle search has to wait until the loop is done, since a cycle may be closed by the last
    // include.
    void checkEngine(const std::vector<Include>& includes) {
        for (const Include& include : includes) {
            const std::string from = engineFolderOf(include.file);
            if (include.angled)
                continue;
            for (const char* outside : {"Classes/", "platform/", "tests/", "tools/"}) {
                if (startsWith(include.target, outside))
                    problem(where(include) + ": the engine includes " + include.target +
                            " (the engine never depends on the game, the hosts or the tests)");
            }
            // An empty folder means the target isn't a header inside an engine folder, so neither
            // the internal rules nor the graph apply.
            const std::string to = engineFolderOf(include.target);
            if (to.empty())
                continue;
            if (isInternal(include.target) && to != from)
                problem(where(include) + ": " + include.target + " is internal to engine/" + to +
                        "/");
            // Separate from the test above: here the internal header may belong to the same
            // folder, which is fine for a source but not for a public header, whose includers
            // would need it as well.
            if (isInternal(include.target) && isPublicEngineHeader(include.file))
                problem(where(include) + ": the public header includes the internal " +
                        include.target + " (code outside the engine could not build it)");
            if (include.target == "engine/scene/Director.h" && !directorAllowedIn(from))
                problem(where(include) + ": engine/" + from +
                        "/ reaches the director; hand it what it needs instead");
            // Includes within a folder are no dependency; recording them would make the folder a
            // cycle of its own.
            if (to != from) {
                auto& witness = edges_[from][to];
                // Keeps the first include found for each pair of folders as the example quoted in
                // a cycle report; later ones don't replace it.
                if (witness.empty())
                    witness = include.file + " includes " + include.target;
            }
            // Done for includes within one folder too, so a folder that includes only its own
            // headers still gets a place in the order.
            folders_.insert(from);
            folders_.insert(to);
        }
        findCycles();
    }

    // Depth-first search; a grey folder met again closes a cycle.
    void findCycles() {
        // Indexing inserts a missing folder with 0, so an unvisited one counts as white without
        // any setup.
        std::map<std::string, int> colour;  // 0 white, 1 grey, 2 black
        // The grey folders on the current path, from the start of the search to the folder being
        // visited; it must be pushed and popped together with the colour changes, because the
        // cycle text is cut from it.
        std::vector<std::string> stack;
        std::vector<std::string> order;
        bool cyclic = false;
        // A std::function because the lambda calls itself by name. The map's references stay valid
        // when edges_[...] inserts an entry for a folder without dependencies deeper in the
        // recursion.
        std::function<void(const std::string&)> visit = [&](const std::string& folder) {
            colour[folder] = 1;
            stack.push_back(folder);
            for (const auto& [to, witness] : edges_[folder]) {
                if (colour[to] == 1) {
                    cyclic = true;
                    // The cycle is the part of the path from the folder met again to the end. With
                    // a path of a, b, c and an edge from c to b, it reads "b -> c" and then "c ->
                    // b", each with the include that causes it.
                    auto first = std::find(stack.begin(), stack.end(), to);
                    std::string text = "engine folders in a cycle:";
                    for (auto it = first; it != stack.end(); ++it) {
                        // The last folder on the path has no successor there, so its edge leads
                        // back to where the cycle starts.
                        const std::string& next = it + 1 == stack.end() ? to : *(it + 1);
                        text += " " + *it + " -> " + next + " (" + edges_[*it][next] + ");";
                    }
                    problem(text);
                } else if (colour[to] == 0) {
                    visit(to);
                }
            }
            // Only now is the folder finished: black folders are not entered again, and meeting
            // one is a shared dependency rather than a cycle.
            stack.pop_back();
            colour[folder] = 2;
            order.push_back(folder);
        };
        // Starts from every folder still white, because parts of the graph may not be connected.
        // The set is sorted, so the order is repeatable.
        for (const std::string& folder : folders_) {
            if (colour[folder] == 0)
                visit(folder);
        }
        // With a cycle no order can put each folder after its dependencies, so the report's order
        // stays empty.
        if (!cyclic)
            report_.folderOrder = order;
    }

    void checkGame(const std::vector<Include>& includes) {
        for (const Include& include : includes) {
            if (include.angled)
                continue;
            // These folders are forbidden to the game outright, whereas engine headers are judged
            // one by one below.
            if (startsWith(include.target, "platform/") || startsWith(include.target, "tests/") ||
                startsWith(include.target, "tools/"))
                problem(where(include) + ": the game includes " + include.target);
            const std::string folder = engineFolderOf(include.target);
            if (folder.empty())
                continue;
            // An internal header gets this message alone; the staging test is in the else branch,
            // so one include doesn't produce two problems.
            if (isInternal(include.target))
                problem(where(include) + ": the game includes the internal engine header " +
                        include.target);
            else if (!includeDir_.empty() && !fs::exists(includeDir_ / include.target))
                problem(where(include) + ": " + include.target +
                        " is not a public engine header (not staged)");
        }
    }

    // Decides from the library a header belongs to and the file that includes it, so the same
    // check serves the engine, the game and the platform folder.
    void checkBackends(const std::vector<Include>& includes) {
        for (const Include& include : includes) {
            const std::string backend = backendOf(include);
            if (!backend.empty() && !backendAllowedIn(backend, include.file))
                problem(where(include) + ": " + backend + " header <" + include.target +
                        "> outside its backend");
        }
    }

    // Needs a non-empty include directory, which run() makes sure of. Compares both ways: a public
    // header must have a copy there and an internal one must not.
    void checkStaging() {
        const fs::path engine = root_ / "engine";
        for (const auto& entry : fs::recursive_directory_iterator(engine)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".h")
                continue;
            const std::string relative = fs::relative(entry.path(), root_).generic_string();
            if (engineFolderOf(relative).empty())
                continue;
            // The staged tree repeats the path from the source root, so engine/scene/Node.h is
            // looked for at <include dir>/engine/scene/Node.h.
            const bool staged = fs::exists(includeDir_ / relative);
            if (isInternal(relative) && staged)
                problem(relative + " is internal but staged into " + includeDir_.string());
            if (!isInternal(relative) && !staged)
                problem(relative +
                        " is public (outside internal/) but not staged: list it in "
                        "its folder's cryptrail_public_headers");
        }
    }

    // Looks only at the direct children of tests/engine: files there are loose and folders are
    // matched by name. A CMakeLists.txt at that level passes, since it isn't a source file.
    void checkTestMirror() {
        const fs::path tests = root_ / "tests" / "engine";
        if (!fs::is_directory(tests))
            return;
        for (const auto& entry : fs::directory_iterator(tests)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && isSource(entry.path()))
                problem("tests/engine/" + name +
                        " is loose: engine tests live in tests/engine/<folder>/");
            if (!entry.is_directory())
                continue;
            if (!fs::is_directory(root_ / "engine" / name))
                problem("tests/engine/" + name + "/ has no engine folder of that name");
            if (!fs::exists(entry.path() / "CMakeLists.txt"))
                problem("tests/engine/" + name + "/ has no CMakeLists.txt");
        }
    }

    // Every engine header, relative to the root.
    std::vector<std::string> engineHeaders() const {
        std::vector<std::string> headers;
        const fs::path engine = root_ / "engine";
        if (!fs::is_directory(engine))
            return headers;
        for (const auto& entry : fs::recursive_directory_iterator(engine)) {
            if (entry.is_regular_file() && entry.path().extension() == ".h")
                headers.push_back(fs::relative(entry.path(), root_).generic_string());
        }
        std::sort(headers.begin(), headers.end());
        return headers;
    }

    // A file that can't be opened gives an empty string, which in the document check means no
    // names are found in it.
    static std::string readAll(const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void checkSingletons() {
        // Group 1 is the return type and group 2 the name: "static Director& getInstance();" gives
        // "Director& " and "getInstance". Excluding ; and ( from the type keeps the match inside
        // one declaration, and matching line by line means type and name have to stand on the same
        // line.
        static const std::regex kStatic(R"(\bstatic\s+([^;(]*?)\b(\w*[Ii]nstance\w*)\s*\()");
        for (const std::string& header : engineHeaders()) {
            std::ifstream in(root_ / header);
            std::string text;
            for (int line = 1; std::getline(in, text); ++line) {
                std::smatch match;
                if (!std::regex_search(text, match, kStatic))
                    continue;
                const std::string result = match[1].str();
                const std::string name = match[2].str();
                const std::string at = header + ":" + std::to_string(line) + ": ";
                if (name == "getInstance") {
                    // The result type has to contain an &, so a getInstance() that returns a
                    // pointer is reported.
                    if (result.find('&') == std::string::npos)
                        problem(at + "getInstance() returns a reference in the engine");
                } else if (name != "hasInstance" && name != "destroyInstance") {
                    problem(at + name +
                            "(): the engine's singletons are reached through getInstance()");
                }
            }
        }
    }

    // Engine factories hand out new objects through engine/core/Create.h, so each one frees a
    // failed object and runs a node's init the same way.
    void checkFactories() {
        // The empty parentheses right after the name matter: x->autorelease() is found, while a
        // call of the helper autoreleased(x) is not.
        static const std::regex kAutorelease(R"((->|\.)autorelease\(\))");
        const fs::path engine = root_ / "engine";
        if (!fs::is_directory(engine))
            return;
        for (const auto& entry : fs::recursive_directory_iterator(engine)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".cpp")
                continue;
            const std::string relative = fs::relative(entry.path(), root_).generic_string();
            // The core folder holds the shared helpers the message points to, so a direct call is
            // allowed there.
            if (engineFolderOf(relative) == "core")
                continue;
            std::ifstream in(entry.path());
            std::string text;
            for (int line = 1; std::getline(in, text); ++line) {
                if (std::regex_search(text, kAutorelease))
                    problem(relative + ":" + std::to_string(line) +
                            ": a factory autoreleases by hand; use autoreleased() or "
                            "initAndAutorelease() (engine/core/Create.h)");
            }
        }
    }

    // Works in two steps: map each class name to the headers that declare it, then look up each
    // `Class::member` of the document in those headers. A source tree without the document passes.
    void checkEngineDoc() {
        const fs::path doc = root_ / "docs" / "engine.md";
        if (!fs::exists(doc))
            return;
        // The headers that declare each class.
        std::map<std::string, std::vector<std::string>> declaring;
        // No semicolon may follow on the line, which drops forward declarations: "class Node;"
        // doesn't match, but "class Sprite : public Node {" gives Sprite.
        static const std::regex kClass(R"(\b(?:class|struct)\s+(\w+)\b[^;]*$)");
        std::map<std::string, std::string> texts;
        for (const std::string& header : engineHeaders()) {
            texts[header] = readAll(root_ / header);
            std::ifstream in(root_ / header);
            std::string line;
            while (std::getline(in, line)) {
                std::smatch match;
                if (std::regex_search(line, match, kClass))
                    declaring[match[1].str()].push_back(header);
            }
        }
        // Takes names in backticks, with or without a trailing (), so `Director::getInstance()`
        // gives Director and getInstance.
        static const std::regex kNamed(R"(`(\w+)::(\w+)(?:\(\))?`)");
        // Must stay a named variable: the iterator and its matches point into this string while
        // the loop runs.
        const std::string text = readAll(doc);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), kNamed);
             it != std::sregex_iterator(); ++it) {
            const std::string owner = (*it)[1].str();
            const std::string member = (*it)[2].str();
            if (owner == "engine")
                continue;  // a namespace
            // The member consists of word characters only, so it can go into the pattern
            // unescaped. The word boundaries stop "run" from being found inside "runAction".
            const std::regex declared("\\b" + member + "\\b");
            bool found = false;
            // One header with the word anywhere in its text is enough. A class that no header
            // declares gets an empty list here, so its members are reported as well.
            for (const std::string& header : declaring[owner])
                found = found || std::regex_search(texts[header], declared);
            if (!found)
                problem("docs/engine.md names " + owner + "::" + member +
                        ", which no engine header of " + owner + " declares");
        }
    }

    fs::path root_;
    fs::path includeDir_;
    LayerCheck::Report report_;
    // Including folder, then included folder, then an example such as "engine/ui/Text.h includes
    // engine/scene/Node.h". Folders never have an edge to themselves.
    std::map<std::string, std::map<std::string, std::string>> edges_;
    std::set<std::string> folders_;
};

}  // namespace

// Each call uses a new Checker, so no edges or problems carry over from an earlier run.
LayerCheck::Report LayerCheck::run(const fs::path& sourceRoot, const fs::path& includeDir) {
    return Checker(sourceRoot, includeDir).run();
}
