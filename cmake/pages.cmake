# Builds the pages and turns them into one C++ source, VELTRA_PAGES_SOURCE, which embeds them under
# ":/pages". Run as a script, this file does the second step.
if(CMAKE_SCRIPT_MODE_FILE)
  file(GLOB_RECURSE files RELATIVE ${PAGES} ${PAGES}/*)
  list(TRANSFORM files REPLACE "(.+)" "<file alias=\"\\1\">${PAGES}/\\1</file>")
  list(JOIN files "\n" entries)
  file(WRITE ${OUTPUT}.qrc "<RCC><qresource prefix=\"/pages\">\n${entries}\n</qresource></RCC>\n")
  execute_process(COMMAND ${RCC} --name pages --no-compress --output ${OUTPUT} ${OUTPUT}.qrc
                  COMMAND_ERROR_IS_FATAL ANY)
  return()
endif()

set(VELTRA_PAGES_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/pages.cpp)
set(pages_folder ${CMAKE_BINARY_DIR}/pages)
file(GLOB_RECURSE page_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/src/* ${PROJECT_SOURCE_DIR}/web/public/*)
file(GLOB page_entries CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*.html ${PROJECT_SOURCE_DIR}/web/*.ts)
list(FILTER page_sources EXCLUDE REGEX "\\.test\\.")
find_program(NPM NAMES npm.cmd npm REQUIRED)

add_custom_command(
  OUTPUT ${VELTRA_PAGES_SOURCE}
  COMMAND ${NPM} run --silent build -- --logLevel warn --outDir ${pages_folder}
  COMMAND ${CMAKE_COMMAND} -DPAGES=${pages_folder} -DRCC=$<TARGET_FILE:Qt6::rcc> -DOUTPUT=${VELTRA_PAGES_SOURCE}
          -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${page_sources} ${page_entries} ${PROJECT_SOURCE_DIR}/package-lock.json
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Building the pages"
  VERBATIM)
