# Writes the man page with the program's own --help text as its options, so the two never differ.
# Run as: cmake [-DEMULATOR=...] -DPROGRAM=... -DTEMPLATE=... -DOUT=... -DPROJECT_VERSION=... -DSD_INSTALLED_DATA=... -P ManPage.cmake
execute_process(COMMAND ${EMULATOR} ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed")
endif()
string(REGEX REPLACE "^usage:[^\n]*\n" "" help "${help}")
string(REPLACE "\\" "\\\\" help "${help}")
string(REPLACE "-" "\\-" SD_MAN_OPTIONS "${help}")
string(REGEX REPLACE "\n+$" "" SD_MAN_OPTIONS "${SD_MAN_OPTIONS}")
string(TIMESTAMP SD_MAN_DATE "%Y-%m-%d" UTC)
configure_file(${TEMPLATE} ${OUT} @ONLY)
