// The geometric corrections make their rows on both cores, a band at a time: over many bands
// the result is still the literal per-pixel form's, and the progress hears of every row once,
// in order, on the calling thread.
#include "corrections/cylindrical.h"
#include "corrections/literal_corrections.h"
#include "corrections/pincushion.h"
#include "corrections/skew.h"
#include "corrections/trapezoid.h"
#include "merge/merge_fixtures.h"
#include "sources/copy_to_24bit.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <thread>
#include <vector>

namespace tessary {
namespace {

TEST(CorrectionsOnTwoCores, ManyBandsGiveTheLiteralBytesAndEveryRowsProgressInOrder)
{
    std::mt19937 rng(37);
    MaskedDib source = testing::randomImage(61, 203, 24, rng), backup;
    ASSERT_FALSE(copyTo24Bit(source, backup, nullptr));
    RadiusTable table;
    ASSERT_EQ(buildRadiusTable(61, 203, 0.2, -0.1, table), CorrectionStatus::Done);
    using Correction = std::function<CorrectionStatus(MaskedDib&, const RowProgress&)>;
    struct Case {
        const char* name;
        Correction correct;
        MaskedDib literal;
    } cases[] = {
        { "skew 20", [&](MaskedDib& r, const RowProgress& p) { return applySkew(backup, 20, r, p); },
            testing::literalSkew(backup, 20) },
        { "skew -35", [&](MaskedDib& r, const RowProgress& p) { return applySkew(backup, -35, r, p); },
            testing::literalSkew(backup, -35) },
        { "trapezoid", [&](MaskedDib& r, const RowProgress& p) { return applyTrapezoid(backup, { 80, 30, true }, r, p); },
            testing::literalTrapezoid(backup, 80, 30, true) },
        { "pincushion", [&](MaskedDib& r, const RowProgress& p) { return applyPincushion(backup, table, r, p); },
            testing::literalPincushion(backup, table.radius) },
        { "cylinder", [&](MaskedDib& r, const RowProgress& p) { return applyCylindrical(backup, { 30, 150, 60 }, r, p); },
            testing::literalCylindrical(backup, 30, 150, 60) },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaskedDib result;
        std::vector<int32_t> rows;
        const std::thread::id caller = std::this_thread::get_id();
        bool elsewhere = false;
        ASSERT_EQ(c.correct(result,
                      [&](int32_t row) {
                          elsewhere |= std::this_thread::get_id() != caller;
                          rows.push_back(row);
                      }),
            CorrectionStatus::Done);
        EXPECT_TRUE(testing::sameImage(result, c.literal));
        ASSERT_EQ(int32_t(rows.size()), result.height());
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i], int32_t(i));
        EXPECT_FALSE(elsewhere);
    }
}

} // namespace
} // namespace tessary
