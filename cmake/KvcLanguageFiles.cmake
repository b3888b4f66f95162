# The language files of the forms, gathered as an installed client keeps them:
# bin/MultiLanguage/<LANG>/<class>.Lng. Each part of src/ and erp/ (and each
# test plug-in) keeps the files of its forms in its own languages/<LANG>/
# folder; a new folder of that shape joins by itself. The three language
# folders always exist, so that an interface language without files of its
# own still has its folder.

file(GLOB KVC_LANGUAGE_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/*/languages/*/*.Lng
  ${PROJECT_SOURCE_DIR}/erp/*/languages/*/*.Lng)
if(KVC_BUILD_TESTS)
  # The test plug-in's forms speak the interface languages as a report's do.
  file(GLOB kvc_test_language_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/tests/plugin/*/languages/*/*.Lng)
  list(APPEND KVC_LANGUAGE_SOURCES ${kvc_test_language_sources})
endif()

set(KVC_LANGUAGE_FOLDER ${PROJECT_BINARY_DIR}/bin/MultiLanguage)
set(kvc_language_outputs)
foreach(source IN LISTS KVC_LANGUAGE_SOURCES)
  get_filename_component(folder ${source} DIRECTORY)
  get_filename_component(language ${folder} NAME)
  get_filename_component(name ${source} NAME)
  set(output ${KVC_LANGUAGE_FOLDER}/${language}/${name})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${output}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND kvc_language_outputs ${output})
endforeach()

add_custom_target(kvc_language_files ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory
    ${KVC_LANGUAGE_FOLDER}/CHS ${KVC_LANGUAGE_FOLDER}/CHT ${KVC_LANGUAGE_FOLDER}/ENG
  DEPENDS ${kvc_language_outputs}
  COMMENT "Gathering the language files into bin/MultiLanguage"
  VERBATIM)
# Users read the folder with $<TARGET_PROPERTY:kvc_language_files,KVC_FOLDER>.
set_target_properties(kvc_language_files PROPERTIES KVC_FOLDER ${KVC_LANGUAGE_FOLDER})
