#include <gtest/gtest.h>

#include <map>
#include <string>

#include "graphics/rip_params.h"
#include "startup/wiring/option_variables_expander.h"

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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tavo::graphics::expand_rip_text(c.text, &expander), c.shown);
    }
}

TEST(OptionVariablesExpander, WithoutValuesOnlyTheVersionIsKnown)
{
    OptionVariablesExpander expander;
    EXPECT_EQ(tavo::graphics::expand_rip_text("$TAVOOPT_A$ $TAVO_VERSION$", &expander), "$TAVOOPT_A$ 1.2");
}

} // namespace
