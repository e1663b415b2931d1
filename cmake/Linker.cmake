# The fastest linker at hand: links of the sanitised test programs and the application took up to a minute with
# GNU ld. mold first, then lld; the default linker when neither works.
include(CheckLinkerFlag)
foreach(linker mold lld)
    check_linker_flag(CXX "-fuse-ld=${linker}" QD_LINKER_${linker})
    if(QD_LINKER_${linker})
        add_link_options(-fuse-ld=${linker})
        message(STATUS "Linking with ${linker}")
        break()
    endif()
endforeach()
