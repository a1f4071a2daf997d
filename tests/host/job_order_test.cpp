// How many jobs run at once by default, and which start first.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include <sndfile.h>

#include "cli/JobOrder.h"
#include "platform/Processors.h"

namespace
{

// Tests three helpers apart: one turns a cgroup CPU limit into a processor count, one orders job
// indices by length, and one estimates how long an audio file plays. The first two work on literal
// values, with the lengths coming from a callback. The last needs real files, so it writes them
// with libsndfile into a temporary folder and deletes that at the end.
TEST(JobOrderTest, CgroupQuotaGivesWholeProcessorsRoundedUp)
{
    const struct
    {
        const char* pszCpuMax;
        // Empty means no usable limit: the word "max", a missing period, a negative quota, a zero
        // period or no numbers. Otherwise quota over period rounds up: 150000 / 100000 = 1.5 gives
        // 2.
        std::optional<int> iExpected;
    } aCases[] = {
        {"200000 100000\n", 2},         {"150000 100000", 2},  {"50000 100000", 1},      {"600000 100000\n", 6},
        {"max 100000\n", std::nullopt}, {"", std::nullopt},    {"100000", std::nullopt}, {"-1 100000", std::nullopt},
        {"100000 0", std::nullopt},     {"x y", std::nullopt},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(ProcessorsOfCpuMax(c.pszCpuMax), c.iExpected) << c.pszCpuMax;
    const int iUsable = UsableProcessors();
    EXPECT_GE(iUsable, 1);
    // hardware_concurrency may return 0 when it cannot tell, hence the floor of 1.
    EXPECT_LE(iUsable, static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u)));
}

TEST(JobOrderTest, LongestStartFirstAndEqualOnesKeepTheirOrder)
{
    const double adSeconds[] = {30, 360, 30, 0, 360, 45};
    // Indices 1 and 4 tie at 360 and 0 and 2 at 30, so this order needs a stable sort; the length
    // 0 goes last.
    EXPECT_EQ(LongestFirst({0, 1, 2, 3, 4, 5}, [&](size_t i) { return adSeconds[i]; }),
              (std::vector<size_t>{1, 4, 5, 0, 2, 3}));
    // The callback gets the listed index, not its position: 45 s for 5, then 30 s for 2.
    EXPECT_EQ(LongestFirst({5, 2}, [&](size_t i) { return adSeconds[i]; }), (std::vector<size_t>{5, 2}));
    EXPECT_TRUE(LongestFirst({}, [&](size_t) { return 0.0; }).empty());
}

// The header's length where TagLib reads it; else the size as CD audio.
TEST(JobOrderTest, PlannedSecondsFromTheHeaderOrTheSize)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "di3vud_job_order_test";
    std::filesystem::create_directories(dir);
    const struct
    {
        const char* pszName;
        int iFormat;
        int iRate;
        int iChannels;
        sf_count_t nFrames;
    } aCases[] = {
        {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 44100 * 3},
        {"b.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 1, 48000 * 2},
        {"c.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 22050, 2, 22050 / 2},
    };
    for (const auto& c : aCases)
    {
        SF_INFO info = {};
        info.samplerate = c.iRate;
        info.channels = c.iChannels;
        info.format = c.iFormat;
        const std::filesystem::path path = dir / c.pszName;
        SNDFILE* pFile = sf_open(path.string().c_str(), SFM_WRITE, &info);  // a plain ASCII name
        ASSERT_NE(pFile, nullptr) << sf_strerror(nullptr);
        std::vector<short> aSamples(static_cast<size_t>(c.nFrames * c.iChannels), 1000);
        sf_writef_short(pFile, aSamples.data(), c.nFrames);
        sf_close(pFile);
        EXPECT_NEAR(PlannedSeconds(path), static_cast<double>(c.nFrames) / c.iRate, 0.01) << c.pszName;
    }
    // CD audio takes 44100 * 2 channels * 2 bytes = 176400 bytes a second, so this file plans as 2
    // s.
    std::ofstream(dir / "raw.pcm") << std::string(176400 * 2, '\0');
    EXPECT_NEAR(PlannedSeconds(dir / "raw.pcm"), 2.0, 1e-9);
    EXPECT_EQ(PlannedSeconds(dir / "missing.wav"), 0.0);
    std::filesystem::remove_all(dir);
}

}  // namespace
