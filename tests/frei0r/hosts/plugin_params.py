"""The parameters a built frei0r plug-in declares, read from the plug-in itself."""
import ctypes

TYPES = {0: "bool", 1: "double", 2: "color", 3: "position", 4: "string"}
PLUGIN_TYPES = {0: "filter", 1: "source", 2: "mixer2", 3: "mixer3"}


class _PluginInfo(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char_p), ("author", ctypes.c_char_p), ("plugin_type", ctypes.c_int),
                ("color_model", ctypes.c_int), ("frei0r_version", ctypes.c_int), ("major_version", ctypes.c_int),
                ("minor_version", ctypes.c_int), ("num_params", ctypes.c_int), ("explanation", ctypes.c_char_p)]


class _ParamInfo(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char_p), ("type", ctypes.c_int), ("explanation", ctypes.c_char_p)]


def plugin_params(path):
    """(plug-in type, [(name, type, explanation)]) of the plug-in at `path`."""
    lib = ctypes.CDLL(path)
    info = _PluginInfo()
    lib.f0r_get_plugin_info(ctypes.byref(info))
    params = []
    for i in range(info.num_params):
        p = _ParamInfo()
        lib.f0r_get_param_info(ctypes.byref(p), i)
        params.append((p.name.decode(), TYPES[p.type], p.explanation.decode()))
    return PLUGIN_TYPES[info.plugin_type], params
