// The names the text variables know by themselves: 86 built-in names in a
// fixed order (the first 41 give values, the others act), the numbered
// SAVEd, RESTOREd and APPd, and names beginning "ENV=".
#pragma once

#include <string_view>

namespace tavo::storage {

inline constexpr int kBuiltinCount = 86;
// Indices below this are value variables, the rest action variables.
inline constexpr int kFirstActionIndex = 41;

// lookup_variable's answers for what it recognises without the stores:
// the built-in index + 2, or one of these.
inline constexpr int kNumberedSave = 102;
inline constexpr int kNumberedRestore = 103;
inline constexpr int kNumberedApp = 104;
inline constexpr int kEnvironmentName = 105;

enum BuiltinIndex : int {
    kRipver = 0,
    kDate,
    kMonth,
    kMonthnum,
    kDay,
    kDoy,
    kYear,
    kFyear,
    kTime,
    kHour,
    kMhour,
    kMin,
    kSec,
    kAmpm,
    kDatetime,
    kTimezone,
    kDow,
    kAdow,
    kWday,
    kWoy,
    kWoym,
    kX,
    kY,
    kXy,
    kXym,
    kM,
    kMstat,
    kTwin,
    kTwfont,
    kTwh,
    kTww,
    kTwx0,
    kTwy0,
    kTwx1,
    kTwy1,
    kCurx,
    kCury,
    kCursor,
    kStatbar,
    kTavoCompile,
    kTavoVersion,
    kBeep,
    kBlip,
    kMusic,
    kAlarm,
    kPhaser,
    kRevphaser,
    kReset,
    kSaveall,
    kRestoreall,
    kEgw,
    kSave,
    kXxxxxx,
    kRestore,
    kRestall,
    kSmf,
    kRmf,
    kMkill,
    kEtw,
    kDtw,
    kStw,
    kRtw,
    kCon,
    kCoff,
    kScb,
    kRcb,
    kPcb,
    kSbaron,
    kSbaroff,
    kVt102on,
    kVt102off,
    kDwayon,
    kDwayoff,
    kHkeyon,
    kHkeyoff,
    kTabon,
    kTaboff,
    kPause,
    kWait,
    kPon,
    kPoff,
    kCls,
    kMore,
    kPos,
    kClreol,
    kDelay,
};

// Names compare letters without regard to case (A-Z only, as DOS did).
bool same_name_ignoring_case(std::string_view a, std::string_view b);

// The table's spelling of a built-in index.
std::string_view builtin_name(int index);

// What a name is without the stores, under the lookup modes: mode 0 allows
// every built-in and numbered name and "ENV="; mode 1 only the value
// variables; mode 2 and above none. Names compare without regard to case.
// 0 when the name is none of them (or refused).
int builtin_lookup(std::string_view name, int mode);

} // namespace tavo::storage
