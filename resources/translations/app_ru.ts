<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>TORV Online Debugging Software</source>
        <translation>Программа онлайн-отладки TORV</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>Release Date</source>
        <translation>Дата выпуска</translation>
    </message>
    <message>
        <source>Varkel Electric Co., Ltd.</source>
        <translation>ООО «Варкел Электрик»</translation>
    </message>
    <message>
        <source>E-mail: %1</source>
        <translation>Эл. почта: %1</translation>
    </message>
    <message>
        <source>Copyright © 2026 Varkel Electric Co., Ltd. All rights reserved.</source>
        <translation>© 2026 ООО «Варкел Электрик». Все права защищены.</translation>
    </message>
</context>
<context>
    <name>AnalogGroupModel</name>
    <message>
        <source>Name</source>
        <translation>Наименование</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Ед. изм.</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Угол</translation>
    </message>
</context>
<context>
    <name>AnalogViewWidget</name>
    <message>
        <source>PROT VAL</source>
        <translation>Защитные величины</translation>
    </message>
    <message>
        <source>MEA VAL</source>
        <translation>Измеряемые величины</translation>
    </message>
    <message>
        <source>PULS VAL</source>
        <translation>Импульсные счётчики</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Операции</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>Сохранить файл Excel</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Файлы Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>Файл успешно сохранён. Открыть папку с файлом?</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Не удалось сохранить файл. Проверьте, не открыт ли он и не используется ли другой программой.</translation>
    </message>
</context>
<context>
    <name>AsduModel</name>
    <message>
        <source>Group</source>
        <translation>Группа</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Индекс</translation>
    </message>
    <message>
        <source>KOD</source>
        <translation>KOD</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Количество</translation>
    </message>
    <message>
        <source>Raw Data</source>
        <translation>Исходные данные</translation>
    </message>
    <message>
        <source>Parsed Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>Invalid Data</source>
        <translation>Недопустимые данные</translation>
    </message>
    <message>
        <source>Unknown: </source>
        <translation>Неизвестно: </translation>
    </message>
</context>
<context>
    <name>AutoCloseDialog</name>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source> (%1s)</source>
        <translation> (%1 с)</translation>
    </message>
</context>
<context>
    <name>BIControlWordDialog</name>
    <message>
        <source>BI Control Word</source>
        <translation>Управляющее слово BI</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>BIViewWidget</name>
    <message>
        <source>BI DISPLAY</source>
        <translation>Дискретные входы</translation>
    </message>
    <message>
        <source>BI NAME</source>
        <translation>Названия входов</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Операции</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Считать</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Записать</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Нет подключения</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Устройство ещё не подключено. Сначала выполните подключение.</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>Сохранить файл Excel</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Файлы Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>Файл успешно сохранён. Открыть папку с файлом?</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Не удалось сохранить файл. Проверьте, не открыт ли он и не используется ли другой программой.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Unable to modify BI name when the device language is set to Chinese.</source>
        <translation>Нельзя изменить названия входов, если на устройстве выбран китайский язык.</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Чтение...</translation>
    </message>
    <message>
        <source>Upload successful</source>
        <translation>Чтение выполнено успешно</translation>
    </message>
    <message>
        <source>Failed to change BI name.
The new name exceeds 10 characters.
Please try again.</source>
        <translation>Не удалось изменить название входа.
Новое название длиннее 10 символов.
Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Failed to change BI name.
The new name contains unsupported characters.
Please try again.</source>
        <translation>Не удалось изменить название входа.
Новое название содержит недопустимые символы.
Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>Запись...</translation>
    </message>
    <message>
        <source>Download successful</source>
        <translation>Запись выполнена успешно</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Ошибка записи</translation>
    </message>
    <message>
        <source>Failed to change BI name.
The device takes at most 255 names in one write.</source>
        <translation>Не удалось изменить название входа.
Устройство принимает не более 255 названий за одну запись.</translation>
    </message>
    <message>
        <source>The names were not read; the table stays empty.</source>
        <translation>Названия не считаны; таблица остаётся пустой.</translation>
    </message>
    <message>
        <source>The device may not have taken the new names: upload them to see what it holds.</source>
        <translation>Устройство могло не принять новые названия: считайте их, чтобы увидеть, что в нём хранится.</translation>
    </message>
    <message>
        <source>the device language write</source>
        <translation>запись языка устройства</translation>
    </message>
    <message>
        <source>the binary-input names read</source>
        <translation>чтение названий входов</translation>
    </message>
    <message>
        <source>the binary-input names write (check)</source>
        <translation>запись названий входов (проверка)</translation>
    </message>
    <message>
        <source>the binary-input descriptions read</source>
        <translation>чтение описаний входов</translation>
    </message>
    <message>
        <source>the binary-input names write (execute)</source>
        <translation>запись названий входов (исполнение)</translation>
    </message>
    <message>
        <source>The binary-input states keep the names they had.</source>
        <translation>Состояния входов сохраняют прежние названия.</translation>
    </message>
    <message>
        <source>There are no names to download.
Upload the names first.</source>
        <translation>Нет имён для записи.
Сначала считайте имена.</translation>
    </message>
</context>
<context>
    <name>BOControlWidget</name>
    <message>
        <source>BO TEST</source>
        <translation>Тест выходов</translation>
    </message>
    <message>
        <source>BO</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Операции</translation>
    </message>
    <message>
        <source>Running...</source>
        <translation>Выполнение...</translation>
    </message>
    <message>
        <source>Operation Successful</source>
        <translation>Операция выполнена успешно</translation>
    </message>
    <message>
        <source>Operation Failed</source>
        <translation>Операция не выполнена</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Нет подключения</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Устройство ещё не подключено. Сначала выполните подключение.</translation>
    </message>
    <message>
        <source>The device may have run the test: check the output before trying again.</source>
        <translation>Устройство могло выполнить тест: проверьте выход перед повторной попыткой.</translation>
    </message>
    <message>
        <source>the binary-output test</source>
        <translation>тест выхода</translation>
    </message>
</context>
<context>
    <name>BoolButtonDelegate</name>
    <message>
        <source>Disable</source>
        <translation>Вывести</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Ввести</translation>
    </message>
</context>
<context>
    <name>CheckTableModel</name>
    <message>
        <source>This cell cannot be checked</source>
        <translation>Эту ячейку нельзя отметить</translation>
    </message>
</context>
<context>
    <name>CheckTableView</name>
    <message>
        <source>Check</source>
        <translation>Отметить</translation>
    </message>
    <message>
        <source>Uncheck</source>
        <translation>Снять отметку</translation>
    </message>
</context>
<context>
    <name>CommonControlWordDialog</name>
    <message>
        <source>Control Word</source>
        <translation>Управляющее слово</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ComtradeModel</name>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Категория</translation>
    </message>
    <message>
        <source>T1</source>
        <translation>T1</translation>
    </message>
    <message>
        <source>T2</source>
        <translation>T2</translation>
    </message>
    <message>
        <source>no whole cycle</source>
        <translation>нет целого периода</translation>
    </message>
    <message>
        <source>rate unknown</source>
        <translation>частота неизвестна</translation>
    </message>
    <message>
        <source>cycle too long</source>
        <translation>период слишком длинный</translation>
    </message>
</context>
<context>
    <name>ComtradePlotWidget</name>
    <message>
        <source>Export Image</source>
        <translation>Экспорт изображения</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Move to Start</source>
        <translation>В начало</translation>
    </message>
    <message>
        <source>Step Backward</source>
        <translation>Шаг назад</translation>
    </message>
    <message>
        <source>Reset View</source>
        <translation>Сбросить масштаб</translation>
    </message>
    <message>
        <source>Step Forward</source>
        <translation>Шаг вперёд</translation>
    </message>
    <message>
        <source>Move to End</source>
        <translation>В конец</translation>
    </message>
    <message>
        <source>Sort Channels</source>
        <translation>Порядок каналов</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> мс</translation>
    </message>
    <message>
        <source>Export Waveform</source>
        <translation>Экспорт осциллограммы</translation>
    </message>
    <message>
        <source>PNG Image (*.png);;JPEG Image (*.jpg)</source>
        <translation>Изображение PNG (*.png);;Изображение JPEG (*.jpg)</translation>
    </message>
    <message>
        <source>Unsupported Format</source>
        <translation>Неподдерживаемый формат</translation>
    </message>
    <message>
        <source>Only PNG and JPG supported.</source>
        <translation>Поддерживаются только PNG и JPG.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>Файл успешно сохранён. Открыть папку с файлом?</translation>
    </message>
    <message>
        <source>T1: %1</source>
        <translation>T1: %1</translation>
    </message>
    <message>
        <source>T2: %1</source>
        <translation>T2: %1</translation>
    </message>
    <message>
        <source>Td: %1</source>
        <translation>Td: %1</translation>
    </message>
    <message>
        <source>%1: one cycle taken as %2 samples (%3 at the recording&apos;s rate)</source>
        <translation>%1: период взят как %2 отсчётов (%3 при частоте дискретизации записи)</translation>
    </message>
    <message>
        <source>Trigger</source>
        <translation>Пуск</translation>
    </message>
</context>
<context>
    <name>ComtradeReader</name>
    <message>
        <source>The configuration file %1 cannot be opened.</source>
        <translation>Не удаётся открыть файл конфигурации %1.</translation>
    </message>
    <message>
        <source>The configuration file %1 is too large to be a recording.</source>
        <translation>Файл конфигурации %1 слишком велик для осциллограммы.</translation>
    </message>
    <message>
        <source>The configuration file is too large to be a recording.</source>
        <translation>Файл конфигурации слишком велик для осциллограммы.</translation>
    </message>
    <message>
        <source>The configuration file is not a valid recording.</source>
        <translation>Файл конфигурации не является допустимой осциллограммой.</translation>
    </message>
    <message>
        <source>The configuration file announces %1 channels but is shorter than that.</source>
        <translation>Файл конфигурации объявляет %1 каналов, но содержит меньше строк.</translation>
    </message>
    <message>
        <source>The configuration file has an invalid analog channel line: %1</source>
        <translation>Недопустимая строка аналогового канала в файле конфигурации: %1</translation>
    </message>
    <message>
        <source>The data file type %1 is not supported; only ASCII recordings can be read.</source>
        <translation>Тип файла данных %1 не поддерживается; читаются только осциллограммы ASCII.</translation>
    </message>
    <message>
        <source>The data file %1 cannot be opened.</source>
        <translation>Не удаётся открыть файл данных %1.</translation>
    </message>
    <message>
        <source>The data file holds %1 of %2 samples; %3 are missing.</source>
        <translation>Файл данных содержит %1 из %2 отсчётов; не хватает %3.</translation>
    </message>
    <message>
        <source>The configuration file</source>
        <translation>Файл конфигурации</translation>
    </message>
    <message>
        <source>The data file</source>
        <translation>Файл данных</translation>
    </message>
    <message>
        <source>%1 is not an ordinary file (it may be a device or a pipe) and cannot be read.</source>
        <translation>%1 не является обычным файлом (возможно, это устройство или канал) и не может быть прочитан.</translation>
    </message>
    <message>
        <source>%1: the factor of channel %2 is not a number (&quot;%3&quot;); the channel&apos;s values are shown as 0.</source>
        <translation>%1: коэффициент канала %2 не является числом («%3»); значения канала показаны как 0.</translation>
    </message>
    <message>
        <source>%1: the offset of channel %2 is not a number (&quot;%3&quot;); it is taken as 0.</source>
        <translation>%1: смещение канала %2 не является числом («%3»); принято равным 0.</translation>
    </message>
    <message>
        <source>%1: the sampling line &quot;%2&quot; does not give the sampling interval and the number of samples.</source>
        <translation>%1: строка дискретизации «%2» не содержит интервал дискретизации и число отсчётов.</translation>
    </message>
    <message>
        <source>%1: the recording time &quot;%2&quot; cannot be read.</source>
        <translation>%1: не удаётся прочитать время записи «%2».</translation>
    </message>
    <message>
        <source>The data file %1 is too large to be read.</source>
        <translation>Файл данных %1 слишком велик для чтения.</translation>
    </message>
    <message>
        <source>%1: more samples than can be shown; only the first %2 were read.</source>
        <translation>%1: отсчётов больше, чем можно показать; прочитаны только первые %2.</translation>
    </message>
    <message>
        <source>%1: %2 lines are not samples and were left out.</source>
        <translation>%1: строк, не являющихся отсчётами: %2; они пропущены.</translation>
    </message>
    <message>
        <source>%1: %2 values are not numbers and are shown as 0.</source>
        <translation>%1: значений, не являющихся числами: %2; они показаны как 0.</translation>
    </message>
    <message>
        <source>%1: only %2 of the %3 samples the configuration file announces are there; %4 are missing.</source>
        <translation>%1: из %3 отсчётов, указанных в файле конфигурации, есть только %2; недостаёт %4.</translation>
    </message>
    <message>
        <source>%1: not an ordinary file, so it was not read; the recording is shown with the algorithm DFT and without DC parameters.</source>
        <translation>%1: не является обычным файлом и не прочитан; запись показана с алгоритмом DFT и без параметров постоянного тока.</translation>
    </message>
    <message>
        <source>%1 holds %2 of the %3 samples the configuration file announces; %4 are missing.</source>
        <translation>%1 содержит %2 из %3 отсчётов, указанных в файле конфигурации; недостаёт %4.</translation>
    </message>
    <message>
        <source>%1... (%2 characters)</source>
        <translation>%1... (всего символов: %2)</translation>
    </message>
    <message>
        <source>%1: %2 lines are longer than %3 KiB and were cut (the first is line %4).</source>
        <translation>%1: строк длиннее %3 КиБ: %2, они обрезаны (первая — строка %4).</translation>
    </message>
    <message>
        <source>The data file %1 cannot be read: %2</source>
        <translation>Не удаётся прочитать файл данных %1: %2</translation>
    </message>
    <message>
        <source>%1 (%2 MB) is too large to open here: it holds about %3 samples of %4 channels, which need about %5 MiB of memory; %6 MiB are available.</source>
        <translation>%1 (%2 МБ) слишком велик, чтобы открыть его здесь: в нём около %3 отсчётов по %4 каналам, для них нужно около %5 МиБ памяти; доступно %6 МиБ.</translation>
    </message>
    <message>
        <source>The open was cancelled.</source>
        <translation>Открытие отменено.</translation>
    </message>
    <message>
        <source>%1 is too large to open here: the memory for more than %2 samples is not available.</source>
        <translation>%1 слишком велик, чтобы открыть его здесь: памяти больше чем на %2 отсчётов нет.</translation>
    </message>
    <message>
        <source>%1 changed while it was read (another program may be writing it); what was read is shown.</source>
        <translation>%1 изменился во время чтения (возможно, его записывает другая программа); показано то, что было прочитано.</translation>
    </message>
    <message>
        <source>The header file</source>
        <translation>Файл заголовка</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MiB; only its beginning was read.</source>
        <translation>%1 больше %2 МиБ; прочитано только его начало.</translation>
    </message>
    <message>
        <source>%1 is a recording in the single-file form (.cff), which is not read; open a recording of separate .cfg and .dat files.</source>
        <translation>%1 — осциллограмма в однофайловом формате (.cff), который не читается; откройте осциллограмму из отдельных файлов .cfg и .dat.</translation>
    </message>
    <message>
        <source>%1: the time multiplier &quot;%2&quot; is not a positive number; it is taken as 1.</source>
        <translation>%1: множитель времени «%2» не является положительным числом; принят равным 1.</translation>
    </message>
    <message>
        <source>It is not an ordinary file (it may be a device or a pipe) and cannot be read.</source>
        <translation>Это не обычный файл (возможно, устройство или канал), его нельзя прочитать.</translation>
    </message>
    <message>
        <source>It is a recording in the single-file form (.cff), which is not read; open a recording of separate .cfg and .dat files.</source>
        <translation>Это осциллограмма в однофайловом формате (.cff), который не читается; откройте осциллограмму из отдельных файлов .cfg и .dat.</translation>
    </message>
    <message>
        <source>The configuration file cannot be opened.</source>
        <translation>Не удаётся открыть файл конфигурации.</translation>
    </message>
</context>
<context>
    <name>ComtradeSettingsDialog</name>
    <message>
        <source>Comtrade Settings</source>
        <translation>Настройки COMTRADE</translation>
    </message>
    <message>
        <source>Drag to reorder values.</source>
        <translation>Перетащите строки, чтобы изменить порядок величин.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ComtradeSortChannelDialog</name>
    <message>
        <source>Reorder the channels</source>
        <translation>Порядок каналов</translation>
    </message>
    <message>
        <source>Drag to reorder channels.</source>
        <translation>Перетащите строки, чтобы изменить порядок каналов.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ComtradeWriter</name>
    <message>
        <source>%1 is a folder.</source>
        <translation>%1 — это папка.</translation>
    </message>
</context>
<context>
    <name>ConnectionDialog</name>
    <message>
        <source>New Connection</source>
        <translation>Новое подключение</translation>
    </message>
</context>
<context>
    <name>ConnectionWidget</name>
    <message>
        <source>New Connection</source>
        <translation>Новое подключение</translation>
    </message>
    <message>
        <source>Ethernet</source>
        <translation>Ethernet</translation>
    </message>
    <message>
        <source>Serial Port</source>
        <translation>Последовательный порт</translation>
    </message>
    <message>
        <source>Enter IP address</source>
        <translation>Введите IP-адрес</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Connection Method</source>
        <translation>Способ подключения</translation>
    </message>
    <message>
        <source>Baud Rate:</source>
        <translation>Скорость, бод:</translation>
    </message>
    <message>
        <source>CPU:</source>
        <translation>ЦП:</translation>
    </message>
    <message>
        <source>Main CPU</source>
        <translation>Основной ЦП</translation>
    </message>
    <message>
        <source>Panel CPU</source>
        <translation>ЦП панели</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Дополнительные настройки</translation>
    </message>
    <message>
        <source>CPU Number:</source>
        <translation>Номер ЦП:</translation>
    </message>
    <message>
        <source>Show/Hide Advanced Settings</source>
        <translation>Показать/скрыть дополнительные настройки</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Подключить</translation>
    </message>
    <message>
        <source>Connection Failed</source>
        <translation>Ошибка подключения</translation>
    </message>
    <message>
        <source>Please enter an IP address or use the Find button.</source>
        <translation>Введите IP-адрес или воспользуйтесь кнопкой «Поиск».</translation>
    </message>
    <message>
        <source>Please select a serial port.</source>
        <translation>Выберите последовательный порт.</translation>
    </message>
    <message>
        <source>Connecting (%1s)</source>
        <translation>Подключение (%1 с)</translation>
    </message>
    <message>
        <source>Connection Timeout</source>
        <translation>Время подключения истекло</translation>
    </message>
    <message>
        <source>No response received, please check the connection.</source>
        <translation>Ответ не получен, проверьте подключение.</translation>
    </message>
    <message>
        <source>No response received. Please verify the connection and ensure the baud rate is correct.</source>
        <translation>Ответ не получен. Проверьте подключение и правильность скорости обмена.</translation>
    </message>
    <message>
        <source>Port or device path</source>
        <translation>Порт или путь к устройству</translation>
    </message>
</context>
<context>
    <name>ControlWordEditor</name>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>The number of control words does not match.</source>
        <translation>Количество управляющих слов не совпадает.</translation>
    </message>
    <message>
        <source>BO Control Word</source>
        <translation>Управляющее слово BO</translation>
    </message>
    <message>
        <source>LED Control Word</source>
        <translation>Управляющее слово LED</translation>
    </message>
    <message>
        <source>FUNC Control Word</source>
        <translation>Управляющее слово FUNC</translation>
    </message>
    <message>
        <source>COMM Control Word</source>
        <translation>Управляющее слово COMM</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Жёлтый</translation>
    </message>
    <message>
        <source>Control Word</source>
        <translation>Управляющее слово</translation>
    </message>
</context>
<context>
    <name>DFRViewWidget</name>
    <message>
        <source>DFR</source>
        <translation>Осциллограммы</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Нет подключения</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Устройство ещё не подключено. Сначала выполните подключение.</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Чтение...</translation>
    </message>
    <message>
        <source>Fault Number</source>
        <translation>Номер аварии</translation>
    </message>
    <message>
        <source>Fault Time</source>
        <translation>Время аварии</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Действие</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Действие</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Считать</translation>
    </message>
    <message>
        <source>The recorded waveform data is invalid.</source>
        <translation>Данные осциллограммы недействительны.</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Вкладка</translation>
    </message>
    <message>
        <source>New Tab</source>
        <translation>Новая вкладка</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Please open the recording or upload the recording.</source>
        <translation>Откройте осциллограмму из файла или считайте её с устройства.</translation>
    </message>
    <message>
        <source>cfg file (*.cfg)</source>
        <translation>Файлы cfg (*.cfg)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Unable to save wave files.</source>
        <translation>Не удалось сохранить файлы осциллограммы.</translation>
    </message>
    <message>
        <source>Failed to load COMTRADE data.</source>
        <translation>Не удалось загрузить данные COMTRADE.</translation>
    </message>
    <message>
        <source>The link to the device was lost. The fault record was not saved.</source>
        <translation>Связь с устройством потеряна. Аварийная запись не сохранена.</translation>
    </message>
    <message>
        <source>Opening the recording...</source>
        <translation>Открытие осциллограммы...</translation>
    </message>
    <message>
        <source>the fault record list read</source>
        <translation>чтение списка аварийных записей</translation>
    </message>
    <message>
        <source>the fault selection</source>
        <translation>выбор аварийной записи</translation>
    </message>
    <message>
        <source>the disturbance data request</source>
        <translation>запрос данных осциллограммы</translation>
    </message>
    <message>
        <source>the status channel transfer</source>
        <translation>приём дискретных каналов</translation>
    </message>
    <message>
        <source>the channel acknowledgement</source>
        <translation>подтверждение канала</translation>
    </message>
    <message>
        <source>the channel values read</source>
        <translation>чтение значений канала</translation>
    </message>
    <message>
        <source>the analog channel names read</source>
        <translation>чтение названий аналоговых каналов</translation>
    </message>
    <message>
        <source>the digital channel names read</source>
        <translation>чтение названий дискретных каналов</translation>
    </message>
    <message>
        <source>the DC parameter group selection</source>
        <translation>выбор группы параметров постоянного тока</translation>
    </message>
    <message>
        <source>the DC parameter values read</source>
        <translation>чтение параметров постоянного тока</translation>
    </message>
    <message>
        <source>The fault record was not saved.</source>
        <translation>Аварийная запись не сохранена.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>COMTRADE file (*.cfg *.cff)</source>
        <translation>Файл COMTRADE (*.cfg *.cff)</translation>
    </message>
</context>
<context>
    <name>DescRenameModel</name>
    <message>
        <source>Name</source>
        <translation>Наименование</translation>
    </message>
    <message>
        <source>New Name</source>
        <translation>Новое название</translation>
    </message>
</context>
<context>
    <name>DeviceConfiguration</name>
    <message>
        <source>group 4 descriptions</source>
        <translation>описания группы 4</translation>
    </message>
    <message>
        <source>group 5 descriptions</source>
        <translation>описания группы 5</translation>
    </message>
    <message>
        <source>protection names</source>
        <translation>названия защит</translation>
    </message>
    <message>
        <source>protection units</source>
        <translation>единицы защит</translation>
    </message>
    <message>
        <source>analogue names</source>
        <translation>названия измерений</translation>
    </message>
    <message>
        <source>analogue factors</source>
        <translation>коэффициенты измерений</translation>
    </message>
    <message>
        <source>analogue units</source>
        <translation>единицы измерений</translation>
    </message>
    <message>
        <source>digital names</source>
        <translation>названия дискретных входов</translation>
    </message>
    <message>
        <source>relay names</source>
        <translation>названия выходных реле</translation>
    </message>
    <message>
        <source>pulse names</source>
        <translation>названия счётчиков</translation>
    </message>
    <message>
        <source>pulse factors</source>
        <translation>коэффициенты счётчиков</translation>
    </message>
    <message>
        <source>pulse units</source>
        <translation>единицы счётчиков</translation>
    </message>
    <message>
        <source>report names</source>
        <translation>названия журналов</translation>
    </message>
    <message>
        <source>The workbook holds more cells than a device template can (%1 at most), so it was not loaded.</source>
        <translation>Книга содержит больше ячеек, чем может содержать шаблон устройства (не более %1), поэтому она не загружена.</translation>
    </message>
</context>
<context>
    <name>DevicePage</name>
    <message>
        <source>Not connected</source>
        <translation>Нет подключения</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Устройство ещё не подключено. Сначала выполните подключение.</translation>
    </message>
</context>
<context>
    <name>DeviceUpgradeWidget</name>
    <message>
        <source>Device Upgrade</source>
        <translation>Обновление устройства</translation>
    </message>
    <message>
        <source>Target CPU: %1</source>
        <translation>Целевой ЦП: %1</translation>
    </message>
    <message>
        <source>Main CPU</source>
        <translation>Основной ЦП</translation>
    </message>
    <message>
        <source>Panel CPU</source>
        <translation>ЦП панели</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>Выбрать файл</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>Имя файла:</translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation>Размер файла:</translation>
    </message>
    <message>
        <source>Download Progress:</source>
        <translation>Ход загрузки:</translation>
    </message>
    <message>
        <source>Connection Test</source>
        <translation>Проверка связи</translation>
    </message>
    <message>
        <source>Download Program</source>
        <translation>Загрузить программу</translation>
    </message>
    <message>
        <source>Burn Program</source>
        <translation>Записать во флеш</translation>
    </message>
    <message>
        <source>File Information</source>
        <translation>Сведения о файле</translation>
    </message>
    <message>
        <source>Connection Timeout</source>
        <translation>Время подключения истекло</translation>
    </message>
    <message>
        <source>Connection established successfully.</source>
        <translation>Соединение установлено.</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Отправлено</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Принято</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>байт</translation>
    </message>
    <message>
        <source>Device is online!</source>
        <translation>Устройство на связи!</translation>
    </message>
    <message>
        <source>Received correctly!</source>
        <translation>Принято без ошибок!</translation>
    </message>
    <message>
        <source>Invalid response!</source>
        <translation>Недопустимый ответ!</translation>
    </message>
    <message>
        <source>Download completed!</source>
        <translation>Загрузка завершена!</translation>
    </message>
    <message>
        <source>Start programming!</source>
        <translation>Начата запись во флеш!</translation>
    </message>
    <message>
        <source>Sending end-of-transmission flag:</source>
        <translation>Отправка признака конца передачи:</translation>
    </message>
    <message>
        <source> GB</source>
        <translation> ГБ</translation>
    </message>
    <message>
        <source> MB</source>
        <translation> МБ</translation>
    </message>
    <message>
        <source> KB</source>
        <translation> КБ</translation>
    </message>
    <message>
        <source> bytes</source>
        <translation> байт</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Отключено</translation>
    </message>
    <message>
        <source>Port listening error. Please check if port 1064 is already in use.</source>
        <translation>Ошибка прослушивания порта. Проверьте, не занят ли порт 1064.</translation>
    </message>
    <message>
        <source>Failed to open the serial port. Please check if it is already in use.</source>
        <translation>Не удалось открыть последовательный порт. Проверьте, не занят ли он.</translation>
    </message>
    <message>
        <source>The device is not connected. Please connect the device first.</source>
        <translation>Устройство не подключено. Сначала подключите устройство.</translation>
    </message>
    <message>
        <source>Invalid file</source>
        <translation>Недопустимый файл</translation>
    </message>
    <message>
        <source>The selected SREC file is invalid.</source>
        <translation>Выбранный файл SREC недопустим.</translation>
    </message>
    <message>
        <source>The device did not answer within %1 s. The download was stopped.</source>
        <translation>Устройство не ответило в течение %1 с. Загрузка остановлена.</translation>
    </message>
    <message>
        <source>No answer</source>
        <translation>Нет ответа</translation>
    </message>
    <message>
        <source>Invalid hex:</source>
        <translation>Недопустимые шестнадцатеричные данные:</translation>
    </message>
    <message>
        <source>the end of the download</source>
        <translation>завершение загрузки</translation>
    </message>
    <message>
        <source>the programming command</source>
        <translation>запрос программирования</translation>
    </message>
    <message>
        <source>the firmware data packet</source>
        <translation>пакет данных прошивки</translation>
    </message>
    <message>
        <source>Programming may not have started: check the device before trying again.</source>
        <translation>Программирование могло не начаться: проверьте устройство перед повторной попыткой.</translation>
    </message>
    <message>
        <source>The download was stopped.</source>
        <translation>Загрузка остановлена.</translation>
    </message>
</context>
<context>
    <name>ExclusiveCheckTableModel</name>
    <message>
        <source>This cell cannot be checked</source>
        <translation>Эту ячейку нельзя отметить</translation>
    </message>
</context>
<context>
    <name>FaultRecordListDialog</name>
    <message>
        <source>DFR</source>
        <translation>Осциллограммы</translation>
    </message>
    <message>
        <source>Fault Number</source>
        <translation>Номер аварии</translation>
    </message>
    <message>
        <source>Fault Time</source>
        <translation>Время аварии</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Действие</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Считать</translation>
    </message>
</context>
<context>
    <name>FolderOpener</name>
    <message>
        <source>Folder Not Opened</source>
        <translation>Папка не открыта</translation>
    </message>
    <message>
        <source>No file manager could open the folder. It is the folder:
%1</source>
        <translation>Ни один файловый менеджер не смог открыть папку. Это папка:
%1</translation>
    </message>
</context>
<context>
    <name>FontSizeDialog</name>
    <message>
        <source>Font Size Settings</source>
        <translation>Настройка размера шрифта</translation>
    </message>
    <message>
        <source>Select font size:</source>
        <translation>Выберите размер шрифта:</translation>
    </message>
    <message>
        <source>Preview:</source>
        <translation>Предпросмотр:</translation>
    </message>
    <message>
        <source>AaBbCc123456</source>
        <translation>AaBbCc123456</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>Iec103AsduWidget</name>
    <message>
        <source>IEC 60870-5-103 ASDU Parser</source>
        <translation>Анализатор ASDU МЭК 60870-5-103</translation>
    </message>
    <message>
        <source>Parse</source>
        <translation>Разобрать</translation>
    </message>
    <message>
        <source>Enter ASDU in hex, e.g., 0A 81 09 01 FE F1 04 2A ...</source>
        <translation>Введите ASDU (hex), например: 0A 81 09 01 FE F1 04 2A ...</translation>
    </message>
    <message>
        <source>Parse Error</source>
        <translation>Ошибка разбора</translation>
    </message>
    <message>
        <source>Failed to parse the ASDU. Please check the hex format and length.</source>
        <translation>Не удалось разобрать ASDU. Проверьте шестнадцатеричный формат и длину.</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выделить всё</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
</context>
<context>
    <name>LEDDelegate</name>
    <message>
        <source>Green</source>
        <translation>Зелёный</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Красный</translation>
    </message>
</context>
<context>
    <name>LabelMakerDialog</name>
    <message>
        <source>Label Maker</source>
        <translation>Печать этикеток</translation>
    </message>
    <message>
        <source>Product Name:</source>
        <translation>Изделие:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Label %1:</source>
        <translation>Строка %1:</translation>
    </message>
    <message>
        <source>Please enter at least one label.</source>
        <translation>Заполните хотя бы одну строку этикетки.</translation>
    </message>
    <message>
        <source>Export PDF</source>
        <translation>Экспорт в PDF</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation>Файлы PDF (*.pdf)</translation>
    </message>
    <message>
        <source>PDF exported successfully:
%1

Do you want to print now?</source>
        <translation>PDF успешно экспортирован:
%1

Напечатать сейчас?</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Позже</translation>
    </message>
    <message>
        <source>Failed to export PDF.</source>
        <translation>Не удалось экспортировать PDF.</translation>
    </message>
    <message>
        <source>Labels Not Opened</source>
        <translation>Этикетки не открыты</translation>
    </message>
    <message>
        <source>No program for PDF files could open the labels. It is the file:
%1</source>
        <translation>Не найдена программа для просмотра PDF-файлов, этикетки не открыты. Их файл:
%1</translation>
    </message>
</context>
<context>
    <name>LogViewerWidget</name>
    <message>
        <source>Log Viewer</source>
        <translation>Просмотр журнала</translation>
    </message>
    <message>
        <source>Clear View</source>
        <translation>Очистить окно</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Auto Scroll</source>
        <translation>Автопрокрутка</translation>
    </message>
    <message>
        <source>Scroll to Top</source>
        <translation>Прокрутить в начало</translation>
    </message>
    <message>
        <source>Scroll to Bottom</source>
        <translation>Прокрутить в конец</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Pause Refresh</source>
        <translation>Приостановить обновление</translation>
    </message>
    <message>
        <source>Resume Refresh</source>
        <translation>Возобновить обновление</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Failed to open log file:
%1</source>
        <translation>Не удалось открыть файл журнала:
%1</translation>
    </message>
</context>
<context>
    <name>LogWidget</name>
    <message>
        <source>UDP Messages</source>
        <translation>Сообщения UDP</translation>
    </message>
    <message>
        <source>TCP Messages</source>
        <translation>Сообщения TCP</translation>
    </message>
    <message>
        <source>USB Messages</source>
        <translation>Сообщения USB</translation>
    </message>
    <message>
        <source>Log Viewer</source>
        <translation>Просмотр журнала</translation>
    </message>
    <message>
        <source>Auto Scroll</source>
        <translation>Автопрокрутка</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Save Text</source>
        <translation>Сохранить текст</translation>
    </message>
    <message>
        <source>Export HTML</source>
        <translation>Экспорт в HTML</translation>
    </message>
    <message>
        <source>Scroll to Top</source>
        <translation>Прокрутить в начало</translation>
    </message>
    <message>
        <source>Scroll to Bottom</source>
        <translation>Прокрутить в конец</translation>
    </message>
    <message>
        <source>Sent Only</source>
        <translation>Только отправленные</translation>
    </message>
    <message>
        <source>Received Only</source>
        <translation>Только принятые</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Отправлено</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Принято</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Parse</source>
        <translation>Разобрать</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Текстовые файлы (*.txt)</translation>
    </message>
    <message>
        <source>HTML Files (*.html)</source>
        <translation>Файлы HTML (*.html)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>Файл успешно сохранён. Открыть папку с файлом?</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Не удалось сохранить файл. Проверьте, не открыт ли он и не используется ли другой программой.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>TORV Online Debugging Software</source>
        <translation>Программа онлайн-отладки TORV</translation>
    </message>
    <message>
        <source>%1 V%2</source>
        <translation>%1 V%2</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Инструменты</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Отключено</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Подключено</translation>
    </message>
    <message>
        <source>New Connection</source>
        <translation>Новое подключение</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Подключить</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Отключить</translation>
    </message>
    <message>
        <source>SAMP INFO</source>
        <translation>Измерения</translation>
    </message>
    <message>
        <source>LINKS</source>
        <translation>Накладки</translation>
    </message>
    <message>
        <source>PROT SET</source>
        <translation>Уставки</translation>
    </message>
    <message>
        <source>BO TEST</source>
        <translation>Тест выходов</translation>
    </message>
    <message>
        <source>BI DISPLAY</source>
        <translation>Дискретные входы</translation>
    </message>
    <message>
        <source>RECORDS</source>
        <translation>Журналы событий</translation>
    </message>
    <message>
        <source>DFR</source>
        <translation>Осциллограммы</translation>
    </message>
    <message>
        <source>UDP Messages</source>
        <translation>Сообщения UDP</translation>
    </message>
    <message>
        <source>TCP Messages</source>
        <translation>Сообщения TCP</translation>
    </message>
    <message>
        <source>USB Messages</source>
        <translation>Сообщения USB</translation>
    </message>
    <message>
        <source>ASDU Parser</source>
        <translation>Анализатор ASDU</translation>
    </message>
    <message>
        <source>Log Viewer</source>
        <translation>Просмотр журнала</translation>
    </message>
    <message>
        <source>Close Dock</source>
        <translation>Закрыть панель</translation>
    </message>
    <message>
        <source>Port listening error. Please check if port 1048 is already in use.</source>
        <translation>Ошибка прослушивания порта. Проверьте, не занят ли порт 1048.</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Переподключение...</translation>
    </message>
    <message>
        <source>Device Model</source>
        <translation>Модель устройства</translation>
    </message>
    <message>
        <source>Program Version</source>
        <translation>Версия программы</translation>
    </message>
    <message>
        <source>Loading configurations...</source>
        <translation>Загрузка конфигурации...</translation>
    </message>
    <message>
        <source>The device is not connected. An automatic reconnection will be attempted. Do you want to continue?</source>
        <translation>Устройство не подключено. Будет выполнена попытка автоматического переподключения. Продолжить?</translation>
    </message>
    <message>
        <source>Restarting...</source>
        <translation>Перезапуск...</translation>
    </message>
    <message>
        <source>Time synchronization successful</source>
        <translation>Синхронизация времени выполнена</translation>
    </message>
    <message>
        <source>Time Synchronization</source>
        <translation>Синхронизация времени</translation>
    </message>
    <message>
        <source>Executing...</source>
        <translation>Выполнение...</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сброс</translation>
    </message>
    <message>
        <source>Reset operation successful</source>
        <translation>Сброс выполнен успешно</translation>
    </message>
    <message>
        <source>Operation Failed</source>
        <translation>Операция не выполнена</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>Сброс к заводским настройкам</translation>
    </message>
    <message>
        <source>Factory Reset operation successful</source>
        <translation>Сброс к заводским настройкам выполнен успешно</translation>
    </message>
    <message>
        <source>Failed to open the serial port. Please check if it is already in use.</source>
        <translation>Не удалось открыть последовательный порт. Проверьте, не занят ли он.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Failed to open the Excel file. Please check if it is being used by another program.
File: %1</source>
        <translation>Не удалось открыть файл Excel. Проверьте, не используется ли он другой программой.
Файл: %1</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Нет подключения</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Устройство ещё не подключено. Сначала выполните подключение.</translation>
    </message>
    <message>
        <source>Device(&amp;D)</source>
        <translation>Устройство(&amp;D)</translation>
    </message>
    <message>
        <source>Close Connection</source>
        <translation>Закрыть подключение</translation>
    </message>
    <message>
        <source>Tool(&amp;T)</source>
        <translation>Инструменты(&amp;T)</translation>
    </message>
    <message>
        <source>Label Maker</source>
        <translation>Печать этикеток</translation>
    </message>
    <message>
        <source>Device Upgrade</source>
        <translation>Обновление устройства</translation>
    </message>
    <message>
        <source>Restore Factory Settings</source>
        <translation>Восстановить заводские настройки</translation>
    </message>
    <message>
        <source>Communication(&amp;C)</source>
        <translation>Связь(&amp;C)</translation>
    </message>
    <message>
        <source>UDP</source>
        <translation>UDP</translation>
    </message>
    <message>
        <source>TCP</source>
        <translation>TCP</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>Language(&amp;L)</source>
        <translation>Язык(&amp;L)</translation>
    </message>
    <message>
        <source>Font(&amp;F)</source>
        <translation>Шрифт(&amp;F)</translation>
    </message>
    <message>
        <source>Font Family</source>
        <translation>Гарнитура</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Размер шрифта</translation>
    </message>
    <message>
        <source>Help(&amp;H)</source>
        <translation>Справка(&amp;H)</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Руководство пользователя</translation>
    </message>
    <message>
        <source>View Log</source>
        <translation>Журнал программы</translation>
    </message>
    <message>
        <source>Microsoft YaHei UI</source>
        <translation>Microsoft YaHei UI</translation>
    </message>
    <message>
        <source>SimSun</source>
        <translation>SimSun</translation>
    </message>
    <message>
        <source>Arial</source>
        <translation>Arial</translation>
    </message>
    <message>
        <source>Tahoma</source>
        <translation>Tahoma</translation>
    </message>
    <message>
        <source>Courier New</source>
        <translation>Courier New</translation>
    </message>
    <message>
        <source>Restart Required</source>
        <translation>Требуется перезапуск</translation>
    </message>
    <message>
        <source>The language settings will take effect after restart. Restart now?</source>
        <translation>Настройки языка вступят в силу после перезапуска. Перезапустить сейчас?</translation>
    </message>
    <message>
        <source>The font settings will take effect after restart. Restart now?</source>
        <translation>Настройки шрифта вступят в силу после перезапуска. Перезапустить сейчас?</translation>
    </message>
    <message>
        <source>The font size will take effect after restart. Restart now?</source>
        <translation>Новый размер шрифта вступит в силу после перезапуска. Перезапустить сейчас?</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Файл не найден</translation>
    </message>
    <message>
        <source>Manual file not found at: %1</source>
        <translation>Файл руководства не найден: %1</translation>
    </message>
    <message>
        <source>Identification</source>
        <translation>Идентификация</translation>
    </message>
    <message>
        <source>The device did not answer the identification request within %1 s. The connection has been closed; connect again to retry.</source>
        <translation>Устройство не ответило на запрос идентификации в течение %1 с. Соединение закрыто; подключитесь снова, чтобы повторить попытку.</translation>
    </message>
    <message>
        <source>the identification request</source>
        <translation>запрос идентификации</translation>
    </message>
    <message>
        <source>The connection has been closed; connect again to retry.</source>
        <translation>Соединение закрыто; подключитесь снова, чтобы повторить попытку.</translation>
    </message>
    <message>
        <source>Configuration incomplete</source>
        <translation>Конфигурация неполная</translation>
    </message>
    <message>
        <source>The device did not answer these reads of its configuration: %1.
Their names, units and factors come from the template workbook, or are missing where it has none.
Read the configuration again (Device &gt; Read Configuration) once the device answers.</source>
        <translation>Устройство не ответило на эти чтения конфигурации: %1.
Их названия, единицы и коэффициенты взяты из книги шаблона, а где в ней их нет, отсутствуют.
Считайте конфигурацию снова (Устройство &gt; Считать конфигурацию), когда устройство ответит.</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>Read Again</source>
        <translation>Считать снова</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>the reset</source>
        <translation>сброс</translation>
    </message>
    <message>
        <source>the factory reset</source>
        <translation>сброс к заводским настройкам</translation>
    </message>
    <message>
        <source>The device may have reset: check that it runs before trying again.</source>
        <translation>Устройство могло выполнить сброс: убедитесь, что оно работает, прежде чем повторить.</translation>
    </message>
    <message>
        <source>The device may have restored its factory settings: read its settings to see what it holds.</source>
        <translation>Устройство могло восстановить заводские настройки: считайте уставки, чтобы увидеть, что в нём хранится.</translation>
    </message>
    <message>
        <source>Read Configuration</source>
        <translation>Считать конфигурацию</translation>
    </message>
    <message>
        <source>Manual Not Opened</source>
        <translation>Руководство не открыто</translation>
    </message>
    <message>
        <source>No program for PDF files could open the manual. It is the file:
%1</source>
        <translation>Не найдена программа для просмотра PDF-файлов, руководство не открыто. Его файл:
%1</translation>
    </message>
</context>
<context>
    <name>NoAnswer</name>
    <message>
        <source>No answer</source>
        <translation>Нет ответа</translation>
    </message>
    <message>
        <source>No answer to %1 within %2 s.</source>
        <translation>Нет ответа на %1 в течение %2 с.</translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source>Please enter the operation confirm code</source>
        <translation>Введите код подтверждения операции</translation>
    </message>
    <message>
        <source>The operation confirm code is 74</source>
        <translation>Код подтверждения операции: 74</translation>
    </message>
    <message>
        <source>The operation confirm code is %1</source>
        <translation>Код подтверждения операции: %1</translation>
    </message>
    <message>
        <source>Please enter the password</source>
        <translation>Введите пароль</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Code Verification</source>
        <translation>Проверка кода</translation>
    </message>
    <message>
        <source>Incorrect code, please try again!</source>
        <translation>Неверный код, попробуйте ещё раз!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Enter Setting Group</source>
        <translation>Выбор группы уставок</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Группа:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Введено</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Выведено</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Считать</translation>
    </message>
    <message>
        <source>RMS</source>
        <translation>Действующее значение</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Фаза</translation>
    </message>
    <message>
        <source>Instant Value</source>
        <translation>Мгновенное значение</translation>
    </message>
    <message>
        <source>1st Harmonic</source>
        <translation>1-я гармоника</translation>
    </message>
    <message>
        <source>2nd Harmonic</source>
        <translation>2-я гармоника</translation>
    </message>
    <message>
        <source>3rd Harmonic</source>
        <translation>3-я гармоника</translation>
    </message>
    <message>
        <source>4th Harmonic</source>
        <translation>4-я гармоника</translation>
    </message>
    <message>
        <source>5th Harmonic</source>
        <translation>5-я гармоника</translation>
    </message>
    <message>
        <source>6th Harmonic</source>
        <translation>6-я гармоника</translation>
    </message>
    <message>
        <source>7th Harmonic</source>
        <translation>7-я гармоника</translation>
    </message>
    <message>
        <source>8th Harmonic</source>
        <translation>8-я гармоника</translation>
    </message>
    <message>
        <source>9th Harmonic</source>
        <translation>9-я гармоника</translation>
    </message>
    <message>
        <source>Raw Value</source>
        <translation>Исходное значение</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>Unsupported Format</source>
        <translation>Неподдерживаемый формат</translation>
    </message>
    <message>
        <source>Only PNG and JPG supported.</source>
        <translation>Поддерживаются только PNG и JPG.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Не удалось сохранить файл. Проверьте, не открыт ли он и не используется ли другой программой.</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>Файл успешно сохранён. Открыть папку с файлом?</translation>
    </message>
    <message>
        <source>The image is too large to be made: the recording has too many rows for one picture.</source>
        <translation>Изображение слишком велико: в записи слишком много строк для одного рисунка.</translation>
    </message>
</context>
<context>
    <name>RecordingLoader</name>
    <message>
        <source>%1 cannot be shown: the memory it needs is not available.</source>
        <translation>%1 невозможно показать: нужной памяти нет.</translation>
    </message>
    <message>
        <source>%1 cannot be shown: preparing it for the viewer needs about %2 MiB of memory, which is not available.</source>
        <translation>%1 невозможно показать: для подготовки к просмотру нужно около %2 МиБ памяти, которых нет.</translation>
    </message>
    <message>
        <source>%1 cannot be shown: preparing it for the viewer needs about %2 MiB of memory; %3 MiB are available.</source>
        <translation>%1 невозможно показать: для подготовки к просмотру нужно около %2 МиБ памяти; доступно %3 МиБ.</translation>
    </message>
</context>
<context>
    <name>ReorderListDialog</name>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ReportGroupModel</name>
    <message>
        <source>Name</source>
        <translation>Наименование</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Absolute Time</source>
        <translation>Абсолютное время</translation>
    </message>
    <message>
        <source>Relative Time</source>
        <translation>Относительное время</translation>
    </message>
    <message>
        <source>Action Value</source>
        <translation>Значение срабатывания</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Фаза</translation>
    </message>
</context>
<context>
    <name>ReportViewWidget</name>
    <message>
        <source>RECORDS</source>
        <translation>Журналы событий</translation>
    </message>
    <message>
        <source>TRIP RPT</source>
        <translation>Отключения</translation>
    </message>
    <message>
        <source>SUPERV RPT</source>
        <translation>Самодиагностика</translation>
    </message>
    <message>
        <source>SOE RPT</source>
        <translation>Журнал SOE</translation>
    </message>
    <message>
        <source>OPR RCD</source>
        <translation>Журнал операций</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Операции</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Считать</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>Предыдущая страница</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Следующая страница</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Нет подключения</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Устройство ещё не подключено. Сначала выполните подключение.</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Чтение...</translation>
    </message>
    <message>
        <source>There is no data on the current page</source>
        <translation>На текущей странице нет данных</translation>
    </message>
    <message>
        <source>CLR RPT</source>
        <translation>Очистить журналы</translation>
    </message>
    <message>
        <source>Do you want to clear all category event reports? (including trip report, supervising report, SOE report, operation record)</source>
        <translation>Очистить все журналы событий? (отключения, самодиагностика, SOE и журнал операций)</translation>
    </message>
    <message>
        <source>Clearing...</source>
        <translation>Очистка...</translation>
    </message>
    <message>
        <source>Clear Successful.</source>
        <translation>Журналы очищены.</translation>
    </message>
    <message>
        <source>Clear Failed.</source>
        <translation>Не удалось очистить журналы.</translation>
    </message>
    <message>
        <source>Occurred</source>
        <translation>Возникло</translation>
    </message>
    <message>
        <source>Disappeared</source>
        <translation>Исчезло</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>Сохранить файл Excel</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Файлы Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>Файл успешно сохранён. Открыть папку с файлом?</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Не удалось сохранить файл. Проверьте, не открыт ли он и не используется ли другой программой.</translation>
    </message>
    <message>
        <source>The device may have cleared its reports: upload them to see what it holds.</source>
        <translation>Устройство могло очистить журналы: считайте их, чтобы увидеть, что в нём хранится.</translation>
    </message>
    <message>
        <source>the clear of all reports</source>
        <translation>запрос очистки всех журналов</translation>
    </message>
    <message>
        <source>The table is empty because no answer came, not because the device has no reports on this page.</source>
        <translation>Таблица пуста, потому что ответа не было, а не потому, что на этой странице у устройства нет записей.</translation>
    </message>
    <message>
        <source>the report page selection</source>
        <translation>выбор страницы журнала</translation>
    </message>
    <message>
        <source>the report read</source>
        <translation>чтение журнала</translation>
    </message>
</context>
<context>
    <name>SettingHexEdit</name>
    <message>
        <source>A control word takes up to %1 hex digits (0-9, A-F). Enter a value in %2.</source>
        <translation>Управляющее слово содержит не более %1 шестнадцатеричных цифр (0-9, A-F). Введите значение в диапазоне %2.</translation>
    </message>
</context>
<context>
    <name>SettingItemDelegate</name>
    <message>
        <source>&quot;%1&quot; is not a number. Enter a number in %2.</source>
        <translation>«%1» — не число. Введите число в диапазоне %2.</translation>
    </message>
</context>
<context>
    <name>SettingViewWidget</name>
    <message>
        <source>Upload</source>
        <translation>Считать</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Записать</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Control Word</source>
        <translation>Управляющие слова</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Операции</translation>
    </message>
    <message>
        <source>Active Group:</source>
        <translation>Активная группа:</translation>
    </message>
    <message>
        <source>Upload Active Group</source>
        <translation>Считать активную группу</translation>
    </message>
    <message>
        <source>Switch Active Group</source>
        <translation>Переключить активную группу</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Группа:</translation>
    </message>
    <message>
        <source>BI Control Word</source>
        <translation>Управляющее слово BI</translation>
    </message>
    <message>
        <source>BO Control Word</source>
        <translation>Управляющее слово BO</translation>
    </message>
    <message>
        <source>LED Control Word</source>
        <translation>Управляющее слово LED</translation>
    </message>
    <message>
        <source>FUNC Control Word</source>
        <translation>Управляющее слово FUNC</translation>
    </message>
    <message>
        <source>COMM Control Word</source>
        <translation>Управляющее слово COMM</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Наименование</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>New Value</source>
        <translation>Новое значение</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Ед. изм.</translation>
    </message>
    <message>
        <source>Precision</source>
        <translation>Точность</translation>
    </message>
    <message>
        <source>Value Range</source>
        <translation>Диапазон</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Чтение...</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>Запись...</translation>
    </message>
    <message>
        <source>Restarting...</source>
        <translation>Перезапуск...</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Нет подключения</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Устройство ещё не подключено. Сначала выполните подключение.</translation>
    </message>
    <message>
        <source>Upload successful</source>
        <translation>Чтение выполнено успешно</translation>
    </message>
    <message>
        <source>Upload Successful</source>
        <translation>Чтение выполнено успешно</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>There are invalid new settings in the table. Please re-enter.</source>
        <translation>В таблице есть недопустимые новые значения. Введите их заново.</translation>
    </message>
    <message>
        <source>Download successful</source>
        <translation>Запись выполнена успешно</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Ошибка записи</translation>
    </message>
    <message>
        <source>Failed to switch the active group, which has not been set before.</source>
        <translation>Не удалось переключить активную группу: эта группа ещё не задана.</translation>
    </message>
    <message>
        <source>Switch active group successful</source>
        <translation>Активная группа переключена</translation>
    </message>
    <message>
        <source>The number of control words does not match.</source>
        <translation>Количество управляющих слов не совпадает.</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Жёлтый</translation>
    </message>
    <message>
        <source>The new settings have been modified. Please download them before saving.</source>
        <translation>Новые значения изменены. Запишите их в устройство перед сохранением.</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>Сохранить файл Excel</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Файлы Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>Файл успешно сохранён. Открыть папку с файлом?</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Не удалось сохранить файл. Проверьте, не открыт ли он и не используется ли другой программой.</translation>
    </message>
    <message>
        <source>Open Excel File</source>
        <translation>Открыть файл Excel</translation>
    </message>
    <message>
        <source>Failed to open the file. Please check if the file is currently open or in use.</source>
        <translation>Не удалось открыть файл. Проверьте, не открыт ли он и не используется ли другой программой.</translation>
    </message>
    <message>
        <source>Setting names do not match.</source>
        <translation>Наименования уставок не совпадают.</translation>
    </message>
    <message>
        <source>Open success.</source>
        <translation>Файл открыт.</translation>
    </message>
    <message>
        <source>The table holds %1 settings; at most 255 can be written in one frame.</source>
        <translation>В таблице %1 уставок; в одном кадре можно записать не более 255.</translation>
    </message>
    <message>
        <source>Setting %1 has the entry number %2; only entries up to 255 can be written.</source>
        <translation>Уставка %1 имеет номер записи %2; записать можно только номера до 255.</translation>
    </message>
    <message>
        <source>The new value of %1 is not a number.</source>
        <translation>Новое значение %1 не является числом.</translation>
    </message>
    <message>
        <source>The device reported a value width of %1 bytes; only 1 to 4 bytes can be written.</source>
        <translation>Устройство сообщило ширину значения %1 байт; записать можно только от 1 до 4 байт.</translation>
    </message>
    <message>
        <source>The new value of %1 does not fit in the %2 bytes the device takes.</source>
        <translation>Новое значение %1 не помещается в %2 байт, которые принимает устройство.</translation>
    </message>
    <message>
        <source>This table belongs to setting group %1, but a download can write only to groups 0 to %2. Nothing was sent.</source>
        <translation>Эта таблица относится к группе уставок %1, но загрузка в устройство возможна только в группы 0–%2. Ничего не отправлено.</translation>
    </message>
    <message>
        <source>the setting group selection</source>
        <translation>выбор группы уставок</translation>
    </message>
    <message>
        <source>the setting names read</source>
        <translation>чтение названий уставок</translation>
    </message>
    <message>
        <source>the setting units read</source>
        <translation>чтение единиц уставок</translation>
    </message>
    <message>
        <source>the setting precisions read</source>
        <translation>чтение точности уставок</translation>
    </message>
    <message>
        <source>the setting ranges read</source>
        <translation>чтение диапазонов уставок</translation>
    </message>
    <message>
        <source>the setting values read</source>
        <translation>чтение значений уставок</translation>
    </message>
    <message>
        <source>the setting check</source>
        <translation>запрос проверки уставок</translation>
    </message>
    <message>
        <source>the setting execute</source>
        <translation>запрос исполнения уставок</translation>
    </message>
    <message>
        <source>the active group read</source>
        <translation>чтение активной группы</translation>
    </message>
    <message>
        <source>the active group switch</source>
        <translation>переключение активной группы</translation>
    </message>
    <message>
        <source>The settings were not read; the table stays empty.</source>
        <translation>Уставки не считаны; таблица остаётся пустой.</translation>
    </message>
    <message>
        <source>Nothing was written; the edits stay in the table for another attempt.</source>
        <translation>Ничего не записано; изменения остаются в таблице для повторной попытки.</translation>
    </message>
    <message>
        <source>The device may have taken the settings: upload them to see what it holds.</source>
        <translation>Устройство могло принять уставки: считайте их, чтобы увидеть, что в нём хранится.</translation>
    </message>
    <message>
        <source>The active group was not read.</source>
        <translation>Активная группа не считана.</translation>
    </message>
    <message>
        <source>The device may have switched the group: upload the active group to see which it uses.</source>
        <translation>Устройство могло переключить группу: считайте активную группу, чтобы увидеть, какая используется.</translation>
    </message>
    <message>
        <source>Open success. Red values, which the device would refuse: %1. Download stops until they are corrected.</source>
        <translation>Файл открыт. Красных значений, которые устройство не примет: %1. Запись невозможна, пока они не исправлены.</translation>
    </message>
    <message>
        <source>1 changed value has not been downloaded. Discard it and upload the settings from the device?</source>
        <translation>1 изменённое значение не записано в устройство. Отбросить его и считать уставки из устройства?</translation>
    </message>
    <message>
        <source>%1 changed values have not been downloaded. Discard them and upload the settings from the device?</source>
        <translation>Изменённых значений, не записанных в устройство: %1. Отбросить их и считать уставки из устройства?</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Отбросить</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Оставить</translation>
    </message>
    <message>
        <source>The table holds no settings to download: upload them first. Nothing was sent.</source>
        <translation>В таблице нет уставок для записи: сначала считайте их. Ничего не отправлено.</translation>
    </message>
    <message>
        <source>Opening the workbook...</source>
        <translation>Открытие книги...</translation>
    </message>
    <message>
        <source>The workbook holds more cells than a setting workbook can (%1 at most), so it was not opened.</source>
        <translation>Книга содержит больше ячеек, чем может содержать книга уставок (не более %1), поэтому она не открыта.</translation>
    </message>
</context>
<context>
    <name>SettingsGroupModel</name>
    <message>
        <source>Name</source>
        <translation>Наименование</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>New Value</source>
        <translation>Новое значение</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Ед. изм.</translation>
    </message>
    <message>
        <source>Precision</source>
        <translation>Точность</translation>
    </message>
    <message>
        <source>Value Range</source>
        <translation>Диапазон</translation>
    </message>
    <message>
        <source>The device cannot hold %1. The nearest value it can hold is %2.</source>
        <translation>Устройство не может хранить %1. Ближайшее значение, которое оно может хранить: %2.</translation>
    </message>
</context>
<context>
    <name>SettingsWidget</name>
    <message>
        <source>PROT SET</source>
        <translation>Уставки</translation>
    </message>
    <message>
        <source>DEV SET</source>
        <translation>Параметры устройства</translation>
    </message>
    <message>
        <source>SYS SET</source>
        <translation>Параметры системы</translation>
    </message>
    <message>
        <source>LED SET</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>FACTORY</source>
        <translation>Заводские настройки</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>SrecFile</name>
    <message>
        <source>the record does not start with an upper-case &apos;S&apos;</source>
        <translation>запись не начинается с заглавной буквы «S»</translation>
    </message>
    <message>
        <source>the record type is not a digit</source>
        <translation>тип записи не является цифрой</translation>
    </message>
    <message>
        <source>character %1 is not a hex digit</source>
        <translation>символ %1 не является шестнадцатеричной цифрой</translation>
    </message>
    <message>
        <source>odd number of hex digits</source>
        <translation>нечётное число шестнадцатеричных цифр</translation>
    </message>
    <message>
        <source>the record is too short</source>
        <translation>запись слишком короткая</translation>
    </message>
    <message>
        <source>the count says %1 bytes, the record holds %2</source>
        <translation>поле длины указывает %1 байт, в записи %2</translation>
    </message>
    <message>
        <source>checksum %1 should be %2</source>
        <translation>контрольная сумма %1 должна быть %2</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>Строка %1: %2</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Файл не существует.</translation>
    </message>
    <message>
        <source>The file cannot be read: %1</source>
        <translation>Не удаётся прочитать файл: %1</translation>
    </message>
    <message>
        <source>more than %1 records; the line count is 16 bits</source>
        <translation>более %1 записей; число строк передаётся 16 битами</translation>
    </message>
    <message>
        <source>The file holds no records.</source>
        <translation>В файле нет записей.</translation>
    </message>
    <message>
        <source>the line is longer than any record (%1 characters at most)</source>
        <translation>строка длиннее любой записи (не более %1 символов)</translation>
    </message>
</context>
<context>
    <name>StatusGroupModel</name>
    <message>
        <source>Name</source>
        <translation>Наименование</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Действие</translation>
    </message>
    <message>
        <source>Operate</source>
        <translation>Выполнить</translation>
    </message>
</context>
<context>
    <name>TableExportDialog</name>
    <message>
        <source>Save Excel File</source>
        <translation>Сохранить файл Excel</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Файлы Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>Файл успешно сохранён. Открыть папку с файлом?</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Не удалось сохранить файл. Проверьте, не открыт ли он и не используется ли другой программой.</translation>
    </message>
</context>
<context>
    <name>UdpDeviceFinderWidget</name>
    <message>
        <source>Device Discovery Tool</source>
        <translation>Поиск устройств</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Начать</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Остановить</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Выбрать</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-адрес</translation>
    </message>
    <message>
        <source>Device Information</source>
        <translation>Сведения об устройстве</translation>
    </message>
    <message>
        <source>Waiting for device information...</source>
        <translation>Ожидание сведений об устройстве...</translation>
    </message>
    <message>
        <source>Device Model</source>
        <translation>Модель устройства</translation>
    </message>
    <message>
        <source>Program Version</source>
        <translation>Версия программы</translation>
    </message>
    <message>
        <source>Sending UDP broadcast, waiting for devices to connect...</source>
        <translation>Рассылка UDP-запросов, ожидание подключения устройств...</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Отключено</translation>
    </message>
    <message>
        <source>Port listening error. Please check if port 1048 is already in use.</source>
        <translation>Ошибка прослушивания порта. Проверьте, не занят ли порт 1048.</translation>
    </message>
    <message>
        <source>Finding devices... %1 s remaining</source>
        <translation>Поиск устройств... осталось %1 с</translation>
    </message>
    <message>
        <source>Device search stopped.</source>
        <translation>Поиск устройств остановлен.</translation>
    </message>
    <message>
        <source>Closing the window will stop searching for devices. Do you want to continue?</source>
        <translation>При закрытии окна поиск устройств будет остановлен. Продолжить?</translation>
    </message>
</context>
<context>
    <name>ViewerLibrary</name>
    <message>
        <source>it is no viewer library</source>
        <translation>это не библиотека просмотра осциллограмм</translation>
    </message>
    <message>
        <source>Recordings cannot be shown: the library %1 did not load (%2).</source>
        <translation>Осциллограммы нельзя показать: библиотека %1 не загрузилась (%2).</translation>
    </message>
</context>
<context>
    <name>WorkbookLibrary</name>
    <message>
        <source>it is no workbook library</source>
        <translation>это не библиотека рабочих книг</translation>
    </message>
    <message>
        <source>Workbooks cannot be written or read: the library %1 did not load (%2).</source>
        <translation>Рабочие книги нельзя записать или прочитать: библиотека %1 не загрузилась (%2).</translation>
    </message>
</context>
<context>
    <name>YaBanViewWidget</name>
    <message>
        <source>LINKS</source>
        <translation>Накладки</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Операции</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Считать</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Чтение...</translation>
    </message>
    <message>
        <source>Executing...</source>
        <translation>Выполнение...</translation>
    </message>
    <message>
        <source>LINK MODIFY OK</source>
        <translation>Накладка переключена</translation>
    </message>
    <message>
        <source>Operation Failed</source>
        <translation>Операция не выполнена</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Нет подключения</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Устройство ещё не подключено. Сначала выполните подключение.</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>Сохранить файл Excel</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Файлы Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>Файл успешно сохранён. Открыть папку с файлом?</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Не удалось сохранить файл. Проверьте, не открыт ли он и не используется ли другой программой.</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Введено</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Выведено</translation>
    </message>
    <message>
        <source>The soft straps were not read; the table stays empty.</source>
        <translation>Накладки не считаны; таблица остаётся пустой.</translation>
    </message>
    <message>
        <source>The device may have switched the strap: the table is read again when it answers.</source>
        <translation>Устройство могло переключить накладку: таблица будет считана заново, когда оно ответит.</translation>
    </message>
    <message>
        <source>the soft-strap names read</source>
        <translation>чтение названий накладок</translation>
    </message>
    <message>
        <source>the soft-strap values read</source>
        <translation>чтение состояний накладок</translation>
    </message>
    <message>
        <source>the soft-strap switch</source>
        <translation>переключение накладки</translation>
    </message>
</context>
</TS>
