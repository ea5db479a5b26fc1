#pragma once
// The kinds of loading panel; each kind's name is also the name of its
// component in the package "ViewCom" and of its optional background picture.

enum class Eloading { none = 0, apkDownload = 1, loading = 2, NeverEndLoading = 3, Startup = 4, SceneLoading = 5, DisableScreen = 6 };

const char* eloadingName(Eloading kind);   // "SceneLoading", ...  
