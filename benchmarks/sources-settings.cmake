# settings_save: the document saved through the registry and the ini storage against one atomic write of
# the same bytes.
feldana_program(settings_save SOURCES SettingsSave.cpp LIBS mediamodel benchmark::benchmark)
