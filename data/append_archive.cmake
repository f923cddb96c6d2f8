# Appends the archive (help-and-demo script, the ten stroked fonts, the font
# notes) to the tavo program file after every link. The record order is the
# one the program expects: the script first, then the fonts, then the text.
add_executable(tavo_append_archive ${CMAKE_CURRENT_LIST_DIR}/../tools/archive/append_archive.cpp)
target_include_directories(tavo_append_archive PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../src)

set(TAVO_ARCHIVE_FILES
  ${CMAKE_CURRENT_LIST_DIR}/help/HELP.RIP
  ${CMAKE_CURRENT_LIST_DIR}/fonts/BOLD.CHR
  ${CMAKE_CURRENT_LIST_DIR}/fonts/EURO.CHR
  ${CMAKE_CURRENT_LIST_DIR}/fonts/GOTH.CHR
  ${CMAKE_CURRENT_LIST_DIR}/fonts/LCOM.CHR
  ${CMAKE_CURRENT_LIST_DIR}/fonts/LITT.CHR
  ${CMAKE_CURRENT_LIST_DIR}/fonts/SANS.CHR
  ${CMAKE_CURRENT_LIST_DIR}/fonts/SCRI.CHR
  ${CMAKE_CURRENT_LIST_DIR}/fonts/SIMP.CHR
  ${CMAKE_CURRENT_LIST_DIR}/fonts/TRIP.CHR
  ${CMAKE_CURRENT_LIST_DIR}/fonts/TSCR.CHR
  ${CMAKE_CURRENT_LIST_DIR}/fonts/FONTS.TXT)

add_dependencies(tavo tavo_append_archive)
# A changed data file relinks tavo, which appends the archive again.
set_property(TARGET tavo APPEND PROPERTY LINK_DEPENDS ${TAVO_ARCHIVE_FILES})
add_custom_command(TARGET tavo POST_BUILD
  COMMAND tavo_append_archive $<TARGET_FILE:tavo> ${TAVO_ARCHIVE_FILES}
  COMMENT "Appending the help, demo and fonts to tavo"
  VERBATIM)
