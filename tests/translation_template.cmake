# Runs lupdate over the sources into a copy of the translation template and fails when the copy
# differs from the template: a text was added or changed without `make translations`.
#   cmake -DLUPDATE=... -DTEMPLATE=... -DSOURCES_LIST=... -DCOPY=... -DOPTIONS=... -P this file
file(COPY_FILE ${TEMPLATE} ${COPY})
separate_arguments(options UNIX_COMMAND "${OPTIONS}")
execute_process(COMMAND ${LUPDATE} ${options} @${SOURCES_LIST} -ts ${COPY}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${TEMPLATE} ${COPY}
    RESULT_VARIABLE differs)
if(differs)
    execute_process(COMMAND diff -u ${TEMPLATE} ${COPY})
    message(FATAL_ERROR "translations/quillory.ts is behind the sources: run make translations")
endif()
