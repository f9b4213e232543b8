# Values the executable reads as its build configuration, fixed when the build is configured.
set(BRINDLET_RELEASE_ID "app.brindlet.Brindlet")
if(BRINDLET_FLAVOR STREQUAL "release")
    set(BRINDLET_BUNDLE_ID "${BRINDLET_RELEASE_ID}")
elseif(BRINDLET_FLAVOR MATCHES "^(dev|new|test)$")
    set(BRINDLET_BUNDLE_ID "${BRINDLET_RELEASE_ID}.${BRINDLET_FLAVOR}")
else()
    message(FATAL_ERROR "BRINDLET_FLAVOR must be release, dev, new or test, not '${BRINDLET_FLAVOR}'")
endif()

# Build number: year.(month*100+day).(hour*100+minute) in UTC, without leading zeros.
string(TIMESTAMP _year "%Y" UTC)
string(TIMESTAMP _month "%m" UTC)
string(TIMESTAMP _day "%d" UTC)
string(TIMESTAMP _hour "%H" UTC)
string(TIMESTAMP _minute "%M" UTC)
math(EXPR _monthDay "${_month} * 100 + ${_day}")
math(EXPR _hourMinute "${_hour} * 100 + ${_minute}")
set(BRINDLET_BUILD_NUMBER "${_year}.${_monthDay}.${_hourMinute}")
string(TIMESTAMP BRINDLET_BUILT_AT "%Y-%m-%dT%H:%M:%SZ" UTC)

set(BRINDLET_COMMIT "")
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=12 HEAD
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        OUTPUT_VARIABLE BRINDLET_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
