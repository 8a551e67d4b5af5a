# Runs lupdate -pluralonly over the sources into a copy of the English plural forms and fails when
# a text that counts is missing there (make translations adds it) or has no English forms yet
# (write them into translations/plurals/quillory_en.ts: the singular first, then the plural).
#   cmake -DLUPDATE=... -DPLURALS=... -DSOURCES_LIST=... -DCOPY=... -DOPTIONS=... -P this file
file(COPY_FILE ${PLURALS} ${COPY})
separate_arguments(options UNIX_COMMAND "${OPTIONS}")
execute_process(COMMAND ${LUPDATE} ${options} -pluralonly @${SOURCES_LIST} -ts ${COPY}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${PLURALS} ${COPY}
    RESULT_VARIABLE differs)
if(differs)
    execute_process(COMMAND diff -u ${PLURALS} ${COPY})
    message(FATAL_ERROR "${PLURALS} is behind the sources: run make translations, then write "
        "the English forms of the new texts")
endif()
file(READ ${PLURALS} plurals)
string(FIND "${plurals}" "type=\"unfinished\"" unfinished)
string(FIND "${plurals}" "<numerusform></numerusform>" empty)
if(NOT unfinished EQUAL -1 OR NOT empty EQUAL -1)
    message(FATAL_ERROR "a text of ${PLURALS} has no English forms yet")
endif()
