// Runs tessary-cli batch on a folder of small files written here and checks every result's pixels.
#include "support/cli_run.h"
#include "image/cx_image.h"
#include "merge/merge_fixtures.h"
#include "output/write_image_file.h"
#include "support/codec_image_util.h"
#include "support/read_metadata.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <random>
#include <regex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tessary {
namespace {

namespace fs = std::filesystem;
using testing::CliOutcome;
using testing::Rgb;
using testing::runCli;
using testing::ScratchFolder;

// Every file of `dir` (hidden ones too) with its bytes.
std::map<std::string, std::string> filesIn(const std::string& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

class CliBatch : public ::testing::Test {
protected:
    static constexpr BgrColour kMark { 0, 100, 200 };
    static constexpr BgrColour kP { 200, 100, 0 };
    static constexpr BgrColour kQ { 80, 0, 40 };

    void SetUp() override
    {
        fs::create_directory(folder.file("in"));
        ASSERT_TRUE(testing::writeSolidImage(folder.file("mark.bmp"), 2, 2, kMark));
        ASSERT_TRUE(testing::writeSolidImage(folder.file("in/p.bmp"), 4, 3, kP));
        ASSERT_TRUE(testing::writeSolidImage(folder.file("in/Q.PNG"), 5, 2, kQ));
        std::ofstream(folder.file("in/notes.txt")) << "not an image";
        std::ofstream(folder.file("layout.json")) << R"({"sources": [{"file": "mark.bmp"}]})";
    }

    CliOutcome batch(const std::string& options)
    {
        return runCli("batch '" + folder.file("layout.json") + "' '" + folder.file("in") + "' -o '"
            + folder.file("out") + "' " + options);
    }

    // A batch run of the fixture's folder with a manifest, in a process of its own that the test
    // can signal; its output goes to `output`.
    pid_t startManifestRun(const std::string& manifest, bool resume, const std::string& output = "/dev/null")
    {
        const pid_t child = fork();
        if (child == 0) {
            const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(out, 2);
            execl(TESSARY_CLI_PATH, TESSARY_CLI_PATH, "batch", folder.file("layout.json").c_str(),
                folder.file("in").c_str(), "-o", folder.file("out").c_str(), "--quiet", "--manifest", manifest.c_str(),
                resume ? "--resume" : static_cast<char*>(nullptr), static_cast<char*>(nullptr));
            _exit(127);
        }
        return child;
    }

    ScratchFolder folder;
};

TEST_F(CliBatch, WatermarksEveryImageOfTheFolderUnderLowerCaseNames)
{
    const CliOutcome run = batch("--position right,top");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Batch merging is complete.\n\n2 files of 2 written"), std::string::npos)
        << run.output;
    struct Expect {
        const char* name;
        int32_t w, h;
        BgrColour colour;
    };
    for (const Expect& e : { Expect { "p.bmp", 4, 3, kP }, Expect { "q.png", 5, 2, kQ } }) {
        SCOPED_TRACE(e.name);
        CxImage saved;
        const std::string path = folder.file(std::string("out/") + e.name);
        ASSERT_TRUE(saved.Load(path, *formatFromFileName(path))) << saved.GetLastErrorText();
        ASSERT_EQ(int32_t(saved.GetWidth()), e.w);
        ASSERT_EQ(int32_t(saved.GetHeight()), e.h);
        for (int32_t y = 0; y < e.h; ++y)
            for (int32_t x = 0; x < e.w; ++x) {
                const bool marked = x >= e.w - 2 && y < 2; // top right corner, 2 x 2
                const Rgb expected = marked ? Rgb { (kMark.red + e.colour.red) / 2,
                    (kMark.green + e.colour.green) / 2, (kMark.blue + e.colour.blue) / 2 }
                                            : Rgb { e.colour.red, e.colour.green, e.colour.blue };
                EXPECT_EQ(testing::colourAt(saved, uint32_t(x), uint32_t(y)), expected) << x << "," << y;
            }
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.file("out")), fs::directory_iterator()), 2);
}

TEST_F(CliBatch, ResultsKeepTheirFilesMetadataUnlessStripMetadataIsGiven)
{
    fs::copy_file(testing::metadataFixture("tagged-a.jpg"), folder.file("in/Photo.JPG"));
    const std::string artist = testing::readTags(folder.file("in/Photo.JPG")).at("Exif.Image.Artist");
    CliOutcome run = batch("--quiet");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    testing::Tags result = testing::readTags(folder.file("out/photo.jpg"));
    EXPECT_EQ(result["Exif.Image.Artist"], artist);
    EXPECT_EQ(result["Exif.Image.Orientation"], "1");
    // A BMP result of an untagged file simply has none.
    EXPECT_TRUE(testing::readTags(folder.file("out/p.bmp")).empty());

    run = batch("--quiet --strip-metadata");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(testing::readTags(folder.file("out/photo.jpg")).empty());

    run = runCli("batch --help");
    EXPECT_NE(run.output.find("--strip-metadata"), std::string::npos) << run.output;
}

// Each picture is loaded as the windows load it: upright, and a colour profile that cannot be used
// is noted (the files are loaded ahead on a helper thread, whose notes must still arrive).
TEST_F(CliBatch, PicturesComeUprightAndAnIgnoredProfileIsNoted)
{
    fs::remove(folder.file("in/p.bmp"));
    fs::remove(folder.file("in/Q.PNG"));
    fs::copy_file(std::string(TESSARY_IMAGE_FIXTURES) + "/orient-6.png", folder.file("in/turned.png"));
    std::vector<uint8_t> jpeg = ScratchFolder::read(std::string(TESSARY_IMAGE_FIXTURES) + "/untagged.jpg");
    const std::string piece = std::string("\xFF\xE2\x00\x14ICC_PROFILE\0\x01\x02", 18) + "abcd";
    jpeg.insert(jpeg.begin() + 2, piece.begin(), piece.end());
    folder.write("in/broken.jpg", jpeg);

    const CliOutcome run = batch("--position right,top --quiet");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("tessary-cli: broken.jpg: The picture's colour profile is damaged and was ignored.\n"),
        std::string::npos)
        << run.output;
    CxImage turned;
    ASSERT_TRUE(turned.Load(folder.file("out/turned.png"), CXIMAGE_FORMAT_PNG));
    EXPECT_EQ(turned.GetWidth(), 2);
    EXPECT_EQ(turned.GetHeight(), 3);
    // The 2 x 2 mark covers the top two rows; white and blue end at the bottom.
    EXPECT_EQ(testing::colourAt(turned, 0, 2), (Rgb { 255, 255, 255 }));
    EXPECT_EQ(testing::colourAt(turned, 1, 2), (Rgb { 0, 0, 255 }));
}

// N runs with --shard K/N, all at once into one folder, write exactly the files of one whole
// run, byte for byte; a share with no file of its own ends cleanly.
TEST_F(CliBatch, ShardsRunTogetherWriteTheWholeRun)
{
    const char* names[] = { "a.bmp", "B.bmp", "b.BMP", "c.png", "D.PNG", "e.tga", "f.tif" };
    int size = 2;
    for (const char* name : names) {
        ASSERT_TRUE(testing::writeSolidImage(folder.file(std::string("in/") + name), size, size + 1, kP));
        ++size;
    }
    ASSERT_EQ(batch("--quiet").exitCode, 0);
    const std::map<std::string, std::string> whole = filesIn(folder.file("out"));
    ASSERT_EQ(whole.size(), 9u); // p.bmp and q.png of the fixture, and the seven above
    for (const int n : { 1, 2, 3, 5, 10 }) {
        SCOPED_TRACE(n);
        fs::remove_all(folder.file("out"));
        std::vector<std::future<CliOutcome>> runs;
        for (int k = 1; k <= n; ++k)
            runs.push_back(std::async(std::launch::async, [this, k, n] {
                return batch("--shard " + std::to_string(k) + "/" + std::to_string(n));
            }));
        // Each share lists only its own files, and no file is written twice.
        size_t listed = 0;
        for (auto& run : runs) {
            const CliOutcome outcome = run.get();
            EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
            std::smatch count;
            ASSERT_TRUE(std::regex_search(outcome.output, count, std::regex("(\\d+) files? of (\\d+) written")))
                << outcome.output;
            EXPECT_EQ(count[1], count[2]);
            listed += std::stoul(count[2]);
        }
        EXPECT_EQ(listed, whole.size());
        EXPECT_EQ(filesIn(folder.file("out")), whole);
    }
    const CliOutcome bad = batch("--shard 3/2");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--shard takes K/N with 1 <= K <= N, not \"3/2\""), std::string::npos) << bad.output;
}

// --files-from: the listed paths (from a file or standard input) instead of a folder, each
// written under its lower-cased file name; a list whose results would collide, or that names a
// file inside OUTPUT_DIR, is refused before anything is written.
TEST_F(CliBatch, ListedFilesAreWatermarkedInsteadOfAFolder)
{
    fs::create_directories(folder.file("other/deeper"));
    ASSERT_TRUE(testing::writeSolidImage(folder.file("other/deeper/R.bmp"), 3, 3, kQ));
    std::ofstream(folder.file("list.txt")) << folder.file("other/deeper/R.bmp") << "\n\n" << folder.file("in/p.bmp") << "\n";
    const CliOutcome fromFile = runCli("batch '" + folder.file("layout.json") + "' --files-from '" + folder.file("list.txt")
        + "' -o '" + folder.file("out") + "'");
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.output;
    EXPECT_NE(fromFile.output.find("2 files of 2 written"), std::string::npos) << fromFile.output;
    EXPECT_TRUE(fs::exists(folder.file("out/r.bmp")));
    EXPECT_TRUE(fs::exists(folder.file("out/p.bmp")));
    EXPECT_FALSE(fs::exists(folder.file("out/q.png"))) << "only the listed files";
    fs::remove_all(folder.file("out"));

    // Standard input, and the refusals: nothing is written, every offender is named.
    std::ofstream(folder.file("bad.txt")) << folder.file("in/p.bmp") << "\n" << folder.file("other/deeper/R.bmp") << "\n"
                                         << folder.file("in/Q.PNG") << "\n" << folder.file("other/r.BMP") << "\n"
                                         << folder.file("in/notes.txt") << "\n";
    const CliOutcome refused = runCli("batch '" + folder.file("layout.json") + "' --files-from - -o '" + folder.file("out")
        + "' < '" + folder.file("bad.txt") + "'");
    EXPECT_EQ(refused.exitCode, 2) << refused.output;
    EXPECT_NE(refused.output.find("both would be written as r.bmp"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("notes.txt: not a bmp, jpg, png, tif, tga or pcx name"), std::string::npos)
        << refused.output;
    EXPECT_FALSE(fs::exists(folder.file("out"))) << "refused before anything is written";

    fs::create_directory(folder.file("out"));
    std::ofstream(folder.file("inside.txt")) << folder.file("out/../out/old.png") << "\n";
    const CliOutcome inside = runCli("batch '" + folder.file("layout.json") + "' --files-from '" + folder.file("inside.txt")
        + "' -o '" + folder.file("out") + "'");
    EXPECT_EQ(inside.exitCode, 2) << inside.output;
    EXPECT_NE(inside.output.find("old.png: inside the output folder"), std::string::npos) << inside.output;

    const CliOutcome both = batch("--files-from '" + folder.file("list.txt") + "'");
    EXPECT_EQ(both.exitCode, 2) << both.output;
    EXPECT_NE(both.output.find("give INPUT_DIR or --files-from LIST, one of the two"), std::string::npos) << both.output;
}

// A run killed (SIGKILL) at random moments and resumed with --manifest --resume until it ends
// writes the whole run's bytes, records every input done exactly once, and leaves no temporary
// file behind.
TEST_F(CliBatch, AKilledRunResumedFinishesTheJobOnce)
{
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(testing::writeSolidImage(folder.file("in/k" + std::to_string(i) + ".bmp"), 800, 600 + i, kQ));
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(batch("--quiet").exitCode, 0);
    // The kills fall anywhere within the time a whole run takes.
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
    const std::map<std::string, std::string> whole = filesIn(folder.file("out"));
    ASSERT_EQ(whole.size(), 18u);
    int interrupted = 0;

    const std::string manifest = folder.file("manifest.jsonl");
    std::mt19937 rng(11);
    for (int trial = 0; trial < 4; ++trial) {
        SCOPED_TRACE(trial);
        fs::remove_all(folder.file("out"));
        fs::remove(manifest);
        for (int kill = 0; kill < 3; ++kill) {
            const pid_t child = startManifestRun(manifest, true);
            ASSERT_GT(child, 0);
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % runTime.count()));
            ::kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            interrupted += WIFSIGNALED(status) ? 1 : 0;
        }
        const CliOutcome finish = batch("--quiet --manifest '" + manifest + "' --resume");
        ASSERT_EQ(finish.exitCode, 0) << finish.output;
        EXPECT_EQ(filesIn(folder.file("out")), whole) << "the same bytes, and no temporary file";
        std::map<std::string, int> done;
        std::ifstream in(manifest);
        std::string line;
        while (std::getline(in, line))
            if (line.find("\"status\":\"done\"") != std::string::npos)
                ++done[line.substr(10, line.find('"', 10) - 10)];
        EXPECT_EQ(done.size(), 18u);
        for (const auto& [input, times] : done)
            EXPECT_EQ(times, 1) << input;
    }
    EXPECT_GT(interrupted, 0) << "no kill fell inside a run";
    // Another layout cannot finish this run.
    std::ofstream(folder.file("layout.json")) << R"({"sources": [{"file": "mark.bmp", "posX": 3}]})";
    const CliOutcome other = batch("--manifest '" + manifest + "' --resume");
    EXPECT_EQ(other.exitCode, 2);
    EXPECT_NE(other.output.find("records a run with another layout or other options"), std::string::npos) << other.output;
}

// SIGTERM during a run: the file in hand is finished and recorded, the run ends by the signal,
// and every result recorded done is whole; no temporary file is left.
TEST_F(CliBatch, ASignalFinishesTheFileInHandAndEndsTheRunByIt)
{
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(testing::writeSolidImage(folder.file("in/k" + std::to_string(i) + ".bmp"), 800, 600 + i, kQ));
    ASSERT_EQ(batch("--quiet").exitCode, 0);
    const std::map<std::string, std::string> whole = filesIn(folder.file("out"));
    fs::remove_all(folder.file("out"));
    const std::string manifest = folder.file("manifest.jsonl");
    const pid_t child = startManifestRun(manifest, false, folder.file("said.txt"));
    ASSERT_GT(child, 0);
    // Once the first result is there, the run is under way.
    for (int wait = 0; wait < 2000 && !fs::exists(folder.file("out/k0.bmp")); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "ended by the signal, as a shell expects (143)";
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    std::ifstream said(folder.file("said.txt"));
    const std::string text((std::istreambuf_iterator<char>(said)), {});
    EXPECT_NE(text.find("Batch merging was stopped by SIGTERM."), std::string::npos) << text;
    const std::map<std::string, std::string> written = filesIn(folder.file("out"));
    EXPECT_LT(written.size(), whole.size()) << "the run stopped early";
    std::ifstream in(manifest);
    std::string line;
    size_t done = 0;
    while (std::getline(in, line))
        done += line.find("\"status\":\"done\"") != std::string::npos ? 1 : 0;
    EXPECT_EQ(done, written.size()) << "every result written is recorded, and no other";
    for (const auto& [name, bytes] : written)
        EXPECT_EQ(bytes, whole.at(name)) << name << " is whole (and no temporary file is left)";
}

// Files in hand at once, each on a thread of its own, give the bytes and the report of one at a
// time: pictures of every depth (those not of 24 bits are read through each thread's own pixel
// register), a file that fails, more files than threads.
TEST_F(CliBatch, FilesMergedAtOnceGiveTheBytesOfOneAtATime)
{
    std::mt19937 rng(38);
    int i = 0;
    for (const int bits : { 1, 4, 8, 24 })
        for (const char* ending : { ".bmp", ".bmp", ".bmp", ".png", ".jpg" }) {
            if (bits != 24 && std::string(ending) != ".bmp")
                continue;
            const MaskedDib image = testing::randomImage(157 + 3 * i, 101 + i, bits, rng);
            const std::string name = "in/d" + std::to_string(bits) + "_" + std::to_string(i++) + ending;
            ASSERT_TRUE(writeImageFile(*image.dib, folder.file(name))) << name;
        }
    std::ofstream(folder.file("in/bad.tga")) << "not a picture";
    const CliOutcome one = batch("--quiet --jobs 1");
    ASSERT_EQ(one.exitCode, 1) << one.output;
    const std::map<std::string, std::string> expected = filesIn(folder.file("out"));
    ASSERT_EQ(expected.size(), 2u + 14u);
    for (const int jobs : { 2, 3, 8 }) {
        SCOPED_TRACE(jobs);
        fs::remove_all(folder.file("out"));
        const CliOutcome run = batch("--quiet --jobs " + std::to_string(jobs));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.output, one.output) << "the same report, in the same order";
        const std::map<std::string, std::string> written = filesIn(folder.file("out"));
        ASSERT_EQ(written.size(), expected.size());
        for (const auto& [name, bytes] : expected)
            EXPECT_TRUE(written.count(name) && written.at(name) == bytes) << name << " differs";
    }
    EXPECT_EQ(batch("--jobs 0").exitCode, 2);
}

TEST_F(CliBatch, FailuresAreReportedAndGiveExitCodes)
{
    std::ofstream(folder.file("in/bad.tga")) << "not a picture";
    CliOutcome run = batch("--quiet");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("2 files of 3 written"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("1 failed:\nbad.tga: "), std::string::npos) << run.output;

    struct Case {
        std::string arguments;
        int exitCode;
        std::string says;
    };
    const std::string layout = "'" + folder.file("layout.json") + "' ";
    const std::string in = "'" + folder.file("in") + "' ";
    const Case cases[] = {
        { "batch " + layout + in + "-o " + in, 1, "is the directory of the images" },
        { "batch " + layout + in + "-o '" + folder.file("o2") + "' --position middle", 2,
            "unknown position rule" },
        { "batch " + layout + in, 2, "no output directory given" },
        { "batch " + layout + "'" + folder.file("nothing") + "' -o '" + folder.file("o3") + "'", 1,
            "Image files not found in this directory." },
    };
    for (const Case& c : cases) {
        run = runCli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

} // namespace
} // namespace tessary
