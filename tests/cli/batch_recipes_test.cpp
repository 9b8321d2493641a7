// The recipes of the guide's page on very large folders: the GNU parallel one runs as written
// and gives the whole run's files; the Kubernetes Job reads as YAML with what the recipe needs.
#include "support/cli_run.h"
#include "merge/merge_fixtures.h"
#include "support/codec_image_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace tessary {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

const fs::path kRoot = fs::path(TESSARY_IMAGE_FIXTURES) / ".." / ".." / "..";

std::string textOf(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first shell block after `heading` in the guide page, its continuation lines joined.
std::string recipeAfter(const std::string& heading)
{
    const std::string page = textOf(kRoot / "docs/guide/large-folders.md");
    const size_t start = page.find("```sh\n", page.find(heading));
    const size_t end = page.find("```", start + 6);
    if (start == std::string::npos || end == std::string::npos)
        return {};
    std::string recipe = page.substr(start + 6, end - start - 6);
    for (size_t joint; (joint = recipe.find("\\\n")) != std::string::npos;)
        recipe.erase(joint, 2);
    return recipe;
}

std::map<std::string, std::string> filesIn(const std::string& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = textOf(entry.path());
    return files;
}

int runShell(const std::string& command, const std::string& folder)
{
    const std::string bin = fs::path(TESSARY_CLI_PATH).parent_path().string();
    const std::string line = "cd '" + folder + "' && PATH='" + bin + "':\"$PATH\" " + command + " > shell.log 2>&1";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BatchRecipes, GnuParallelOnOneMachineWritesTheWholeRun)
{
    ScratchFolder folder;
    fs::create_directory(folder.file("photos"));
    ASSERT_TRUE(testing::writeSolidImage(folder.file("mark.bmp"), 3, 2, { 0, 100, 200 }));
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(testing::writeSolidImage(
            folder.file("photos/p" + std::to_string(i) + (i % 2 ? ".PNG" : ".bmp")), 20 + i, 10, { 80, 0, 40 }));
    std::ofstream(folder.file("layout.json")) << R"({"sources": [{"file": "mark.bmp"}]})";
    ASSERT_EQ(runShell("tessary-cli batch layout.json photos -o whole --quiet", folder.file("")), 0);

    const std::string recipe = recipeAfter("## On one machine: GNU parallel");
    ASSERT_NE(recipe.find("parallel"), std::string::npos) << recipe;
    ASSERT_EQ(runShell(recipe, folder.file("")), 0) << textOf(folder.file("shell.log"));
    EXPECT_EQ(filesIn(folder.file("watermarked")), filesIn(folder.file("whole")));
    // Run again after it is all done: nothing is redone.
    const std::string before = textOf(folder.file("manifest.jsonl"));
    ASSERT_EQ(runShell(recipe, folder.file("")), 0) << textOf(folder.file("shell.log"));
    EXPECT_EQ(textOf(folder.file("manifest.jsonl")), before);
    EXPECT_EQ(std::count(before.begin(), before.end(), '\n'), 1 + 9) << before;
}

TEST(BatchRecipes, TheKubernetesJobIsAnIndexedJobOfMatchingShares)
{
    const std::string check = R"py(/usr/bin/python3 -c '
import sys, re, yaml
job = yaml.safe_load(open(sys.argv[1]))
spec = job["spec"]
assert job["apiVersion"] == "batch/v1" and job["kind"] == "Job", "not a Job"
assert spec["completionMode"] == "Indexed", "not indexed"
assert spec["completions"] == spec["parallelism"], "completions and parallelism differ"
container = spec["template"]["spec"]["containers"][0]
command = " ".join(container["command"])
shard = re.search(r"--shard \$\(\(JOB_COMPLETION_INDEX \+ 1\)\)/(\d+)", command)
assert shard and int(shard.group(1)) == spec["completions"], "the shard count is not the completions"
assert "--resume" in command and "--manifest" in command, "no manifest to resume from"
jobs = re.search(r"--jobs (\d+)", command)
assert jobs and int(jobs.group(1)) == int(container["resources"]["limits"]["cpu"]), "--jobs is not the CPU limit"
' ')py" + (kRoot / "packaging/tessary-batch-job.yaml").string() + "'";
    EXPECT_EQ(std::system(check.c_str()), 0);
}

} // namespace
} // namespace tessary
