/*
 * Tests OptionVariablesExpander in two roles. In the first, expand_rip_text calls it for $NAME$
 * spans in RIP text; names found in the map given to set_values, matched in any case, and
 * TAVO_VERSION are replaced. In the second, evaluate_variable handles a stream code and writes its
 * result into the cache's kKeyResult record; without a cache it writes nothing.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "graphics/rip_params.h"
#include "startup/wiring/option_variables_expander.h"
#include "storage/cache_rig.h"

namespace {

using tavo::startup::wiring::OptionVariablesExpander;

TEST(OptionVariablesExpander, KnownNamesAreReplacedTheRestStays)
{
    const std::map<std::string, std::string> values { { "TAVOOPT_A", "Yes" },
        { "TAVOOPT_F", "C:\\FONTS\\" } };
    OptionVariablesExpander expander;
    expander.set_values(&values);
    struct Case {
        const char* text;
        const char* shown;
    };
    // A name sits between two "$" signs, and an unknown span is left as written. Its closing "$"
    // can still open the next name: in "cost $5 or $TAVOOPT_A$", the span "5 or " is kept and
    // TAVOOPT_A is still replaced.
    const Case cases[] = {
        { "ANSI $TAVOOPT_A$", "ANSI Yes" },
        { "$tavoopt_f$fonts", "C:\\FONTS\\fonts" }, // any case
        { "TAVO $TAVO_VERSION$", "TAVO 1.2" },
        { "$COFF$$TAVOOPT_A$", "$COFF$Yes" }, // unknown: kept, its "$" closes nothing
        { "cost $5 or $TAVOOPT_A$", "cost $5 or Yes" },
        { "$TAVOOPT_Q$", "$TAVOOPT_Q$" }, // not published
        { "one $ only", "one $ only" },
        { "$$", "$$" },
        { "", "" },
    };
    // Each case goes through the graphics side's expand_rip_text, with this expander answering for
    // the names.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tavo::graphics::expand_rip_text(c.text, &expander), c.shown);
    }
}

TEST(OptionVariablesExpander, WithoutValuesOnlyTheVersionIsKnown)
{
    OptionVariablesExpander expander;
    // With no map set, TAVOOPT_A is unknown and is kept, while TAVO_VERSION still expands.
    EXPECT_EQ(tavo::graphics::expand_rip_text("$TAVOOPT_A$ $TAVO_VERSION$", &expander), "$TAVOOPT_A$ 1.2");
}

TEST(OptionVariablesExpander, StreamCodesLeaveTheirValueOrThemselvesInTheResultRecord)
{
    const std::map<std::string, std::string> values { { "TAVOOPT_A", "Yes" } };
    tavo::storage::testing::CacheRig rig;
    OptionVariablesExpander expander;
    expander.set_values(&values);
    expander.set_cache(&rig.cache);
    struct Case {
        const char* name;
        uint8_t lead;
        const char* result;
    };
    const Case cases[] = {
        { "TAVOOPT_A", '@', "Yes" },
        { "TAVO_VERSION", '@', "1.2" },
        { "FIRST", '@', "@FIRST@" }, // unknown: back as written
        { "BBS", '#', "#BBS@" }, // a "#" lead comes back with its "@" end
        { "PAUSE", '@', "" }, // action variables leave no text
        { "CLREOL", '@', "" },
        { "RESET", '@', "$RESET$" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each result is read from kKeyResult and then deleted below, so an empty record means the
        // code left no text, not that an earlier case's text was left over.
        expander.evaluate_variable(c.name, 0, c.lead);
        const auto record = rig.cache.cache_get(tavo::storage::kKeyResult);
        EXPECT_EQ(record ? std::string(record.chars(), record.size()) : std::string(), c.result);
        rig.cache.cache_delete(tavo::storage::kKeyResult);
    }
}

TEST(OptionVariablesExpander, StreamCodesWithoutACacheDoNothing)
{
    OptionVariablesExpander expander;
    // set_cache has not been called yet, so this call has no cache to write to.
    expander.evaluate_variable("FIRST", 0, '@'); // no cache connected: no crash, nothing kept
    tavo::storage::testing::CacheRig closed(false);
    expander.set_cache(&closed.cache);
    expander.evaluate_variable("FIRST", 0, '@');
    // A length of 0 shows that nothing was kept in the result record.
    EXPECT_EQ(closed.cache.cache_length(tavo::storage::kKeyResult), 0);
}

} // namespace
