// The build stamp is kept in a file of its own: only this file is rebuilt
// for a new date.
#include <cstdio>
#include <string>

#include "storage/text_variables.h"

#ifndef TAVO_REVISION
#define TAVO_REVISION 0
#endif

namespace tavo::storage {

std::string build_stamp()
{
    // __DATE__ is "Mmm dd yyyy" with a space before a one-digit day.
    std::string date = __DATE__;
    if (date.size() > 4 && date[4] == ' ')
        date[4] = '0';
    char text[80];
    std::snprintf(
        text, sizeof text, "%s %s/%srev %d", date.c_str(), __TIME__, kTavoVersionText, TAVO_REVISION);
    return text;
}

} // namespace tavo::storage
