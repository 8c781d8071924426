# The date of this version's entry in CHANGELOG.md ("## [1.1.0] - 2026-12-18"),
# as VEXLOR_RELEASE_DATE: the manual pages and the package give it, and a
# version without an entry stops the configuration, so that the version and
# the changelog cannot drift apart.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md VEXLOR_RELEASE_LINE
     REGEX "^## \\[${PROJECT_VERSION}\\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
if(NOT VEXLOR_RELEASE_LINE)
  message(FATAL_ERROR "CHANGELOG.md has no entry '## [${PROJECT_VERSION}] - YYYY-MM-DD' for the version "
                      "in CMakeLists.txt's project(VERSION): add one")
endif()
string(REGEX REPLACE ".* - " "" VEXLOR_RELEASE_DATE "${VEXLOR_RELEASE_LINE}")
