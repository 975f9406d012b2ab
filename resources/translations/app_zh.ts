<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>TORV Online Debugging Software</source>
        <translation>TORV在线调试软件</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Release Date</source>
        <translation>发布日期</translation>
    </message>
    <message>
        <source>Varkel Electric Co., Ltd.</source>
        <translation>瓦克尔电气有限公司</translation>
    </message>
    <message>
        <source>E-mail: %1</source>
        <translation>电子邮件：%1</translation>
    </message>
    <message>
        <source>Copyright © 2026 Varkel Electric Co., Ltd. All rights reserved.</source>
        <translation>版权所有 © 2026 瓦克尔电气有限公司。保留所有权利。</translation>
    </message>
</context>
<context>
    <name>AnalogGroupModel</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>数值</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
</context>
<context>
    <name>AnalogViewWidget</name>
    <message>
        <source>PROT VAL</source>
        <translation>保护测量</translation>
    </message>
    <message>
        <source>MEA VAL</source>
        <translation>遥测量</translation>
    </message>
    <message>
        <source>PULS VAL</source>
        <translation>电度量</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>保存Excel文件</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Excel文件 (*.xlsx)</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>文件保存成功，是否打开文件所在的文件夹？</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>文件保存失败，请检查文件是否已打开或正被使用。</translation>
    </message>
</context>
<context>
    <name>AsduModel</name>
    <message>
        <source>Group</source>
        <translation>组号</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>条目号</translation>
    </message>
    <message>
        <source>KOD</source>
        <translation>KOD</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>数据类型</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>数目</translation>
    </message>
    <message>
        <source>Raw Data</source>
        <translation>原始数据</translation>
    </message>
    <message>
        <source>Parsed Value</source>
        <translation>解析值</translation>
    </message>
    <message>
        <source>Invalid Data</source>
        <translation>无效数据</translation>
    </message>
    <message>
        <source>Unknown: </source>
        <translation>未知：</translation>
    </message>
</context>
<context>
    <name>AutoCloseDialog</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source> (%1s)</source>
        <translation>（%1秒）</translation>
    </message>
</context>
<context>
    <name>BIControlWordDialog</name>
    <message>
        <source>BI Control Word</source>
        <translation>开入控制字</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>BIViewWidget</name>
    <message>
        <source>BI DISPLAY</source>
        <translation>开入显示</translation>
    </message>
    <message>
        <source>BI NAME</source>
        <translation>开入名称</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>尚未连接装置，请先连接。</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>保存Excel文件</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Excel文件 (*.xlsx)</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>文件保存成功，是否打开文件所在的文件夹？</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>文件保存失败，请检查文件是否已打开或正被使用。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Unable to modify BI name when the device language is set to Chinese.</source>
        <translation>装置语言为中文时不能修改开入名称。</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>正在上传...</translation>
    </message>
    <message>
        <source>Upload successful</source>
        <translation>上传成功</translation>
    </message>
    <message>
        <source>Failed to change BI name.
The new name exceeds 10 characters.
Please try again.</source>
        <translation>修改开入名称失败。
新名称超过10个字符。
请重试。</translation>
    </message>
    <message>
        <source>Failed to change BI name.
The new name contains unsupported characters.
Please try again.</source>
        <translation>修改开入名称失败。
新名称含有不支持的字符。
请重试。</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>正在下载...</translation>
    </message>
    <message>
        <source>Download successful</source>
        <translation>下载成功</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>下载失败</translation>
    </message>
    <message>
        <source>Failed to change BI name.
The device takes at most 255 names in one write.</source>
        <translation>修改开入名称失败。
装置一次写入最多接受255个名称。</translation>
    </message>
    <message>
        <source>The names were not read; the table stays empty.</source>
        <translation>未读到名称，表格保持为空。</translation>
    </message>
    <message>
        <source>The device may not have taken the new names: upload them to see what it holds.</source>
        <translation>装置可能未接受新名称：请上传以查看装置中的名称。</translation>
    </message>
    <message>
        <source>the device language write</source>
        <translation>装置语言写入</translation>
    </message>
    <message>
        <source>the binary-input names read</source>
        <translation>开入名称读取</translation>
    </message>
    <message>
        <source>the binary-input names write (check)</source>
        <translation>开入名称写入（校验）</translation>
    </message>
    <message>
        <source>the binary-input descriptions read</source>
        <translation>开入描述读取</translation>
    </message>
    <message>
        <source>the binary-input names write (execute)</source>
        <translation>开入名称写入（执行）</translation>
    </message>
    <message>
        <source>The binary-input states keep the names they had.</source>
        <translation>开入状态保留原有名称。</translation>
    </message>
    <message>
        <source>There are no names to download.
Upload the names first.</source>
        <translation>没有可下载的名称。
请先上传名称。</translation>
    </message>
</context>
<context>
    <name>BOControlWidget</name>
    <message>
        <source>BO TEST</source>
        <translation>开出传动</translation>
    </message>
    <message>
        <source>BO</source>
        <translation>开出</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Running...</source>
        <translation>正在执行...</translation>
    </message>
    <message>
        <source>Operation Successful</source>
        <translation>操作成功</translation>
    </message>
    <message>
        <source>Operation Failed</source>
        <translation>操作失败</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>尚未连接装置，请先连接。</translation>
    </message>
    <message>
        <source>The device may have run the test: check the output before trying again.</source>
        <translation>装置可能已执行传动：请先检查出口再重试。</translation>
    </message>
    <message>
        <source>the binary-output test</source>
        <translation>开出传动</translation>
    </message>
</context>
<context>
    <name>BoolButtonDelegate</name>
    <message>
        <source>Disable</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>投入</translation>
    </message>
</context>
<context>
    <name>CheckTableModel</name>
    <message>
        <source>This cell cannot be checked</source>
        <translation>该单元格不可勾选</translation>
    </message>
</context>
<context>
    <name>CheckTableView</name>
    <message>
        <source>Check</source>
        <translation>勾选</translation>
    </message>
    <message>
        <source>Uncheck</source>
        <translation>取消勾选</translation>
    </message>
</context>
<context>
    <name>CommonControlWordDialog</name>
    <message>
        <source>Control Word</source>
        <translation>控制字</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>ComtradeModel</name>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>类别</translation>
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
        <translation>非整周波</translation>
    </message>
    <message>
        <source>rate unknown</source>
        <translation>采样率未知</translation>
    </message>
    <message>
        <source>cycle too long</source>
        <translation>周波过长</translation>
    </message>
</context>
<context>
    <name>ComtradePlotWidget</name>
    <message>
        <source>Export Image</source>
        <translation>导出图片</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Move to Start</source>
        <translation>移到起点</translation>
    </message>
    <message>
        <source>Step Backward</source>
        <translation>后退一步</translation>
    </message>
    <message>
        <source>Reset View</source>
        <translation>还原视图</translation>
    </message>
    <message>
        <source>Step Forward</source>
        <translation>前进一步</translation>
    </message>
    <message>
        <source>Move to End</source>
        <translation>移到终点</translation>
    </message>
    <message>
        <source>Sort Channels</source>
        <translation>通道排序</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> 毫秒</translation>
    </message>
    <message>
        <source>Export Waveform</source>
        <translation>导出波形</translation>
    </message>
    <message>
        <source>PNG Image (*.png);;JPEG Image (*.jpg)</source>
        <translation>PNG图片 (*.png);;JPEG图片 (*.jpg)</translation>
    </message>
    <message>
        <source>Unsupported Format</source>
        <translation>不支持的格式</translation>
    </message>
    <message>
        <source>Only PNG and JPG supported.</source>
        <translation>仅支持PNG和JPG格式。</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>文件保存成功，是否打开文件所在的文件夹？</translation>
    </message>
    <message>
        <source>T1: %1</source>
        <translation>T1：%1</translation>
    </message>
    <message>
        <source>T2: %1</source>
        <translation>T2：%1</translation>
    </message>
    <message>
        <source>Td: %1</source>
        <translation>Td：%1</translation>
    </message>
    <message>
        <source>%1: one cycle taken as %2 samples (%3 at the recording&apos;s rate)</source>
        <translation>%1：一个周波按 %2 个采样点计算（按录波采样率为 %3 个）</translation>
    </message>
    <message>
        <source>Trigger</source>
        <translation>触发</translation>
    </message>
</context>
<context>
    <name>ComtradeReader</name>
    <message>
        <source>The configuration file %1 cannot be opened.</source>
        <translation>无法打开配置文件 %1。</translation>
    </message>
    <message>
        <source>The configuration file %1 is too large to be a recording.</source>
        <translation>配置文件 %1 过大，不是录波文件。</translation>
    </message>
    <message>
        <source>The configuration file is too large to be a recording.</source>
        <translation>配置文件过大，不是录波文件。</translation>
    </message>
    <message>
        <source>The configuration file is not a valid recording.</source>
        <translation>配置文件不是有效的录波文件。</translation>
    </message>
    <message>
        <source>The configuration file announces %1 channels but is shorter than that.</source>
        <translation>配置文件声明了 %1 个通道，但其内容不足。</translation>
    </message>
    <message>
        <source>The configuration file has an invalid analog channel line: %1</source>
        <translation>配置文件中的模拟通道行无效：%1</translation>
    </message>
    <message>
        <source>The data file type %1 is not supported; only ASCII recordings can be read.</source>
        <translation>不支持数据文件类型 %1；只能读取 ASCII 录波文件。</translation>
    </message>
    <message>
        <source>The data file %1 cannot be opened.</source>
        <translation>无法打开数据文件 %1。</translation>
    </message>
    <message>
        <source>The data file holds %1 of %2 samples; %3 are missing.</source>
        <translation>数据文件包含 %2 个采样中的 %1 个；缺少 %3 个。</translation>
    </message>
    <message>
        <source>The configuration file</source>
        <translation>配置文件</translation>
    </message>
    <message>
        <source>The data file</source>
        <translation>数据文件</translation>
    </message>
    <message>
        <source>%1 is not an ordinary file (it may be a device or a pipe) and cannot be read.</source>
        <translation>%1 不是普通文件（可能是设备或管道），无法读取。</translation>
    </message>
    <message>
        <source>%1: the factor of channel %2 is not a number (&quot;%3&quot;); the channel&apos;s values are shown as 0.</source>
        <translation>%1：通道 %2 的系数不是数字（“%3”），该通道的值显示为 0。</translation>
    </message>
    <message>
        <source>%1: the offset of channel %2 is not a number (&quot;%3&quot;); it is taken as 0.</source>
        <translation>%1：通道 %2 的偏移量不是数字（“%3”），按 0 处理。</translation>
    </message>
    <message>
        <source>%1: the sampling line &quot;%2&quot; does not give the sampling interval and the number of samples.</source>
        <translation>%1：采样行“%2”未给出采样间隔和采样数。</translation>
    </message>
    <message>
        <source>%1: the recording time &quot;%2&quot; cannot be read.</source>
        <translation>%1：无法读取录波时间“%2”。</translation>
    </message>
    <message>
        <source>The data file %1 is too large to be read.</source>
        <translation>数据文件 %1 过大，无法读取。</translation>
    </message>
    <message>
        <source>%1: more samples than can be shown; only the first %2 were read.</source>
        <translation>%1：采样数超出可显示的范围，仅读取了前 %2 个。</translation>
    </message>
    <message>
        <source>%1: %2 lines are not samples and were left out.</source>
        <translation>%1：有 %2 行不是采样数据，已略过。</translation>
    </message>
    <message>
        <source>%1: %2 values are not numbers and are shown as 0.</source>
        <translation>%1：有 %2 个值不是数字，显示为 0。</translation>
    </message>
    <message>
        <source>%1: only %2 of the %3 samples the configuration file announces are there; %4 are missing.</source>
        <translation>%1：配置文件声明 %3 个采样，实际只有 %2 个，缺少 %4 个。</translation>
    </message>
    <message>
        <source>%1: not an ordinary file, so it was not read; the recording is shown with the algorithm DFT and without DC parameters.</source>
        <translation>%1：不是普通文件，未读取；录波按 DFT 算法显示，不含直流参数。</translation>
    </message>
    <message>
        <source>%1 holds %2 of the %3 samples the configuration file announces; %4 are missing.</source>
        <translation>%1 只含有配置文件所声明的 %3 个采样中的 %2 个，缺少 %4 个。</translation>
    </message>
    <message>
        <source>%1... (%2 characters)</source>
        <translation>%1……（共 %2 个字符）</translation>
    </message>
    <message>
        <source>%1: %2 lines are longer than %3 KiB and were cut (the first is line %4).</source>
        <translation>%1：有 %2 行超过 %3 KiB，已截断（第一处为第 %4 行）。</translation>
    </message>
    <message>
        <source>The data file %1 cannot be read: %2</source>
        <translation>无法读取数据文件 %1：%2</translation>
    </message>
    <message>
        <source>%1 (%2 MB) is too large to open here: it holds about %3 samples of %4 channels, which need about %5 MiB of memory; %6 MiB are available.</source>
        <translation>%1（%2 MB）过大，无法在此打开：它包含约 %3 个采样、%4 个通道，需要约 %5 MiB 内存；当前可用 %6 MiB。</translation>
    </message>
    <message>
        <source>The open was cancelled.</source>
        <translation>打开已取消。</translation>
    </message>
    <message>
        <source>%1 is too large to open here: the memory for more than %2 samples is not available.</source>
        <translation>%1 过大，无法在此打开：内存不足以容纳超过 %2 个采样。</translation>
    </message>
    <message>
        <source>%1 changed while it was read (another program may be writing it); what was read is shown.</source>
        <translation>%1 在读取过程中发生了变化（可能有其他程序正在写入）；显示已读取的部分。</translation>
    </message>
    <message>
        <source>The header file</source>
        <translation>头文件</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MiB; only its beginning was read.</source>
        <translation>%1 超过 %2 MiB；只读取了开头部分。</translation>
    </message>
    <message>
        <source>%1 is a recording in the single-file form (.cff), which is not read; open a recording of separate .cfg and .dat files.</source>
        <translation>%1 是单文件形式 (.cff) 的录波，不予读取；请打开由独立的 .cfg 和 .dat 文件组成的录波。</translation>
    </message>
    <message>
        <source>%1: the time multiplier &quot;%2&quot; is not a positive number; it is taken as 1.</source>
        <translation>%1：时间倍率“%2”不是正数；按 1 处理。</translation>
    </message>
    <message>
        <source>It is not an ordinary file (it may be a device or a pipe) and cannot be read.</source>
        <translation>它不是普通文件（可能是设备或管道），无法读取。</translation>
    </message>
    <message>
        <source>It is a recording in the single-file form (.cff), which is not read; open a recording of separate .cfg and .dat files.</source>
        <translation>这是单文件格式（.cff）的录波，不支持读取；请打开由独立的 .cfg 和 .dat 文件组成的录波。</translation>
    </message>
    <message>
        <source>The configuration file cannot be opened.</source>
        <translation>无法打开配置文件。</translation>
    </message>
</context>
<context>
    <name>ComtradeSettingsDialog</name>
    <message>
        <source>Comtrade Settings</source>
        <translation>录波设置</translation>
    </message>
    <message>
        <source>Drag to reorder values.</source>
        <translation>拖动以调整数值顺序。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>ComtradeSortChannelDialog</name>
    <message>
        <source>Reorder the channels</source>
        <translation>通道排序</translation>
    </message>
    <message>
        <source>Drag to reorder channels.</source>
        <translation>拖动以调整通道顺序。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>ComtradeWriter</name>
    <message>
        <source>%1 is a folder.</source>
        <translation>%1 是一个文件夹。</translation>
    </message>
</context>
<context>
    <name>ConnectionDialog</name>
    <message>
        <source>New Connection</source>
        <translation>新建连接</translation>
    </message>
</context>
<context>
    <name>ConnectionWidget</name>
    <message>
        <source>New Connection</source>
        <translation>新建连接</translation>
    </message>
    <message>
        <source>Ethernet</source>
        <translation>以太网</translation>
    </message>
    <message>
        <source>Serial Port</source>
        <translation>串口</translation>
    </message>
    <message>
        <source>Enter IP address</source>
        <translation>请输入IP地址</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Connection Method</source>
        <translation>连接方式</translation>
    </message>
    <message>
        <source>Baud Rate:</source>
        <translation>波特率：</translation>
    </message>
    <message>
        <source>CPU:</source>
        <translation>CPU：</translation>
    </message>
    <message>
        <source>Main CPU</source>
        <translation>主CPU</translation>
    </message>
    <message>
        <source>Panel CPU</source>
        <translation>面板CPU</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>高级设置</translation>
    </message>
    <message>
        <source>CPU Number:</source>
        <translation>CPU号：</translation>
    </message>
    <message>
        <source>Show/Hide Advanced Settings</source>
        <translation>显示/隐藏高级设置</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Connection Failed</source>
        <translation>连接失败</translation>
    </message>
    <message>
        <source>Please enter an IP address or use the Find button.</source>
        <translation>请输入IP地址或使用查找按钮。</translation>
    </message>
    <message>
        <source>Please select a serial port.</source>
        <translation>请选择串口。</translation>
    </message>
    <message>
        <source>Connecting (%1s)</source>
        <translation>正在连接（%1秒）</translation>
    </message>
    <message>
        <source>Connection Timeout</source>
        <translation>连接超时</translation>
    </message>
    <message>
        <source>No response received, please check the connection.</source>
        <translation>未收到响应，请检查连接。</translation>
    </message>
    <message>
        <source>No response received. Please verify the connection and ensure the baud rate is correct.</source>
        <translation>未收到响应，请检查连接并确认波特率设置正确。</translation>
    </message>
    <message>
        <source>Port or device path</source>
        <translation>端口或设备路径</translation>
    </message>
</context>
<context>
    <name>ControlWordEditor</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>The number of control words does not match.</source>
        <translation>控制字数量不匹配。</translation>
    </message>
    <message>
        <source>BO Control Word</source>
        <translation>开出控制字</translation>
    </message>
    <message>
        <source>LED Control Word</source>
        <translation>信号灯控制字</translation>
    </message>
    <message>
        <source>FUNC Control Word</source>
        <translation>功能控制字</translation>
    </message>
    <message>
        <source>COMM Control Word</source>
        <translation>通信控制字</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄</translation>
    </message>
    <message>
        <source>Control Word</source>
        <translation>控制字</translation>
    </message>
</context>
<context>
    <name>DFRViewWidget</name>
    <message>
        <source>DFR</source>
        <translation>故障录波</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>尚未连接装置，请先连接。</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>正在上传...</translation>
    </message>
    <message>
        <source>Fault Number</source>
        <translation>故障序号</translation>
    </message>
    <message>
        <source>Fault Time</source>
        <translation>故障时间</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>The recorded waveform data is invalid.</source>
        <translation>录波数据无效。</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>标签页</translation>
    </message>
    <message>
        <source>New Tab</source>
        <translation>新建标签页</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Please open the recording or upload the recording.</source>
        <translation>请打开录波文件或从装置上传录波。</translation>
    </message>
    <message>
        <source>cfg file (*.cfg)</source>
        <translation>cfg文件 (*.cfg)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Unable to save wave files.</source>
        <translation>无法保存录波文件。</translation>
    </message>
    <message>
        <source>Failed to load COMTRADE data.</source>
        <translation>加载COMTRADE数据失败。</translation>
    </message>
    <message>
        <source>The link to the device was lost. The fault record was not saved.</source>
        <translation>与装置的连接已断开，故障录波未保存。</translation>
    </message>
    <message>
        <source>Opening the recording...</source>
        <translation>正在打开录波文件...</translation>
    </message>
    <message>
        <source>the fault record list read</source>
        <translation>录波列表读取</translation>
    </message>
    <message>
        <source>the fault selection</source>
        <translation>故障选择</translation>
    </message>
    <message>
        <source>the disturbance data request</source>
        <translation>扰动数据请求</translation>
    </message>
    <message>
        <source>the status channel transfer</source>
        <translation>状态通道传输</translation>
    </message>
    <message>
        <source>the channel acknowledgement</source>
        <translation>通道确认</translation>
    </message>
    <message>
        <source>the channel values read</source>
        <translation>通道数据读取</translation>
    </message>
    <message>
        <source>the analog channel names read</source>
        <translation>模拟通道名称读取</translation>
    </message>
    <message>
        <source>the digital channel names read</source>
        <translation>数字通道名称读取</translation>
    </message>
    <message>
        <source>the DC parameter group selection</source>
        <translation>直流参数组选择</translation>
    </message>
    <message>
        <source>the DC parameter values read</source>
        <translation>直流参数读取</translation>
    </message>
    <message>
        <source>The fault record was not saved.</source>
        <translation>故障录波未保存。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>COMTRADE file (*.cfg *.cff)</source>
        <translation>COMTRADE 文件 (*.cfg *.cff)</translation>
    </message>
</context>
<context>
    <name>DescRenameModel</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>New Name</source>
        <translation>新名称</translation>
    </message>
</context>
<context>
    <name>DeviceConfiguration</name>
    <message>
        <source>group 4 descriptions</source>
        <translation>第4组描述</translation>
    </message>
    <message>
        <source>group 5 descriptions</source>
        <translation>第5组描述</translation>
    </message>
    <message>
        <source>protection names</source>
        <translation>保护量名称</translation>
    </message>
    <message>
        <source>protection units</source>
        <translation>保护量单位</translation>
    </message>
    <message>
        <source>analogue names</source>
        <translation>遥测名称</translation>
    </message>
    <message>
        <source>analogue factors</source>
        <translation>遥测系数</translation>
    </message>
    <message>
        <source>analogue units</source>
        <translation>遥测单位</translation>
    </message>
    <message>
        <source>digital names</source>
        <translation>开入名称</translation>
    </message>
    <message>
        <source>relay names</source>
        <translation>开出名称</translation>
    </message>
    <message>
        <source>pulse names</source>
        <translation>脉冲名称</translation>
    </message>
    <message>
        <source>pulse factors</source>
        <translation>脉冲系数</translation>
    </message>
    <message>
        <source>pulse units</source>
        <translation>脉冲单位</translation>
    </message>
    <message>
        <source>report names</source>
        <translation>报告名称</translation>
    </message>
    <message>
        <source>The workbook holds more cells than a device template can (%1 at most), so it was not loaded.</source>
        <translation>该工作簿的单元格数超过装置模板所能容纳的数量（最多 %1 个），未加载。</translation>
    </message>
</context>
<context>
    <name>DevicePage</name>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>尚未连接装置，请先连接。</translation>
    </message>
</context>
<context>
    <name>DeviceUpgradeWidget</name>
    <message>
        <source>Device Upgrade</source>
        <translation>装置升级</translation>
    </message>
    <message>
        <source>Target CPU: %1</source>
        <translation>目标CPU：%1</translation>
    </message>
    <message>
        <source>Main CPU</source>
        <translation>主CPU</translation>
    </message>
    <message>
        <source>Panel CPU</source>
        <translation>面板CPU</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>文件名：</translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation>文件大小：</translation>
    </message>
    <message>
        <source>Download Progress:</source>
        <translation>下载进度：</translation>
    </message>
    <message>
        <source>Connection Test</source>
        <translation>连接测试</translation>
    </message>
    <message>
        <source>Download Program</source>
        <translation>下载程序</translation>
    </message>
    <message>
        <source>Burn Program</source>
        <translation>烧写程序</translation>
    </message>
    <message>
        <source>File Information</source>
        <translation>文件信息</translation>
    </message>
    <message>
        <source>Connection Timeout</source>
        <translation>连接超时</translation>
    </message>
    <message>
        <source>Connection established successfully.</source>
        <translation>连接建立成功。</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>接收</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>字节</translation>
    </message>
    <message>
        <source>Device is online!</source>
        <translation>装置在线！</translation>
    </message>
    <message>
        <source>Received correctly!</source>
        <translation>接收正确！</translation>
    </message>
    <message>
        <source>Invalid response!</source>
        <translation>响应无效！</translation>
    </message>
    <message>
        <source>Download completed!</source>
        <translation>下载完成！</translation>
    </message>
    <message>
        <source>Start programming!</source>
        <translation>开始烧写！</translation>
    </message>
    <message>
        <source>Sending end-of-transmission flag:</source>
        <translation>发送传输结束标志：</translation>
    </message>
    <message>
        <source> GB</source>
        <translation> GB</translation>
    </message>
    <message>
        <source> MB</source>
        <translation> MB</translation>
    </message>
    <message>
        <source> KB</source>
        <translation> KB</translation>
    </message>
    <message>
        <source> bytes</source>
        <translation> 字节</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Port listening error. Please check if port 1064 is already in use.</source>
        <translation>端口监听错误，请检查端口1064是否已被占用。</translation>
    </message>
    <message>
        <source>Failed to open the serial port. Please check if it is already in use.</source>
        <translation>串口打开失败，请检查串口是否已被占用。</translation>
    </message>
    <message>
        <source>The device is not connected. Please connect the device first.</source>
        <translation>装置未连接，请先连接装置。</translation>
    </message>
    <message>
        <source>Invalid file</source>
        <translation>无效文件</translation>
    </message>
    <message>
        <source>The selected SREC file is invalid.</source>
        <translation>所选SREC文件无效。</translation>
    </message>
    <message>
        <source>The device did not answer within %1 s. The download was stopped.</source>
        <translation>装置在 %1 秒内没有应答，下载已停止。</translation>
    </message>
    <message>
        <source>No answer</source>
        <translation>无应答</translation>
    </message>
    <message>
        <source>Invalid hex:</source>
        <translation>无效的十六进制：</translation>
    </message>
    <message>
        <source>the end of the download</source>
        <translation>下载结束</translation>
    </message>
    <message>
        <source>the programming command</source>
        <translation>烧写命令</translation>
    </message>
    <message>
        <source>the firmware data packet</source>
        <translation>程序数据包</translation>
    </message>
    <message>
        <source>Programming may not have started: check the device before trying again.</source>
        <translation>烧写可能未开始：请先检查装置再重试。</translation>
    </message>
    <message>
        <source>The download was stopped.</source>
        <translation>下载已停止。</translation>
    </message>
</context>
<context>
    <name>ExclusiveCheckTableModel</name>
    <message>
        <source>This cell cannot be checked</source>
        <translation>该单元格不可勾选</translation>
    </message>
</context>
<context>
    <name>FaultRecordListDialog</name>
    <message>
        <source>DFR</source>
        <translation>故障录波</translation>
    </message>
    <message>
        <source>Fault Number</source>
        <translation>故障序号</translation>
    </message>
    <message>
        <source>Fault Time</source>
        <translation>故障时间</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
</context>
<context>
    <name>FolderOpener</name>
    <message>
        <source>Folder Not Opened</source>
        <translation>未能打开文件夹</translation>
    </message>
    <message>
        <source>No file manager could open the folder. It is the folder:
%1</source>
        <translation>没有文件管理器能打开该文件夹。文件夹为：
%1</translation>
    </message>
</context>
<context>
    <name>FontSizeDialog</name>
    <message>
        <source>Font Size Settings</source>
        <translation>字号设置</translation>
    </message>
    <message>
        <source>Select font size:</source>
        <translation>请选择字号：</translation>
    </message>
    <message>
        <source>Preview:</source>
        <translation>预览：</translation>
    </message>
    <message>
        <source>AaBbCc123456</source>
        <translation>AaBbCc123456</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>Iec103AsduWidget</name>
    <message>
        <source>IEC 60870-5-103 ASDU Parser</source>
        <translation>IEC 60870-5-103 ASDU解析器</translation>
    </message>
    <message>
        <source>Parse</source>
        <translation>解析</translation>
    </message>
    <message>
        <source>Enter ASDU in hex, e.g., 0A 81 09 01 FE F1 04 2A ...</source>
        <translation>请输入十六进制ASDU，例如：0A 81 09 01 FE F1 04 2A ...</translation>
    </message>
    <message>
        <source>Parse Error</source>
        <translation>解析错误</translation>
    </message>
    <message>
        <source>Failed to parse the ASDU. Please check the hex format and length.</source>
        <translation>ASDU解析失败，请检查十六进制格式和长度。</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
</context>
<context>
    <name>LEDDelegate</name>
    <message>
        <source>Green</source>
        <translation>绿</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红</translation>
    </message>
</context>
<context>
    <name>LabelMakerDialog</name>
    <message>
        <source>Label Maker</source>
        <translation>标签制作</translation>
    </message>
    <message>
        <source>Product Name:</source>
        <translation>产品名称：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Label %1:</source>
        <translation>标签%1：</translation>
    </message>
    <message>
        <source>Please enter at least one label.</source>
        <translation>请至少输入一个标签。</translation>
    </message>
    <message>
        <source>Export PDF</source>
        <translation>导出PDF</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation>PDF文件 (*.pdf)</translation>
    </message>
    <message>
        <source>PDF exported successfully:
%1

Do you want to print now?</source>
        <translation>PDF导出成功：
%1

是否立即打印？</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>稍后</translation>
    </message>
    <message>
        <source>Failed to export PDF.</source>
        <translation>PDF导出失败。</translation>
    </message>
    <message>
        <source>Labels Not Opened</source>
        <translation>标签未能打开</translation>
    </message>
    <message>
        <source>No program for PDF files could open the labels. It is the file:
%1</source>
        <translation>没有可以打开 PDF 文件的程序，标签未能打开。标签文件为：
%1</translation>
    </message>
</context>
<context>
    <name>LogViewerWidget</name>
    <message>
        <source>Log Viewer</source>
        <translation>日志查看</translation>
    </message>
    <message>
        <source>Clear View</source>
        <translation>清空视图</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Auto Scroll</source>
        <translation>自动滚动</translation>
    </message>
    <message>
        <source>Scroll to Top</source>
        <translation>滚动到顶部</translation>
    </message>
    <message>
        <source>Scroll to Bottom</source>
        <translation>滚动到底部</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Pause Refresh</source>
        <translation>暂停刷新</translation>
    </message>
    <message>
        <source>Resume Refresh</source>
        <translation>恢复刷新</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Failed to open log file:
%1</source>
        <translation>无法打开日志文件：
%1</translation>
    </message>
</context>
<context>
    <name>LogWidget</name>
    <message>
        <source>UDP Messages</source>
        <translation>UDP报文</translation>
    </message>
    <message>
        <source>TCP Messages</source>
        <translation>TCP报文</translation>
    </message>
    <message>
        <source>USB Messages</source>
        <translation>USB报文</translation>
    </message>
    <message>
        <source>Log Viewer</source>
        <translation>日志查看</translation>
    </message>
    <message>
        <source>Auto Scroll</source>
        <translation>自动滚动</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Save Text</source>
        <translation>保存文本</translation>
    </message>
    <message>
        <source>Export HTML</source>
        <translation>导出HTML</translation>
    </message>
    <message>
        <source>Scroll to Top</source>
        <translation>滚动到顶部</translation>
    </message>
    <message>
        <source>Scroll to Bottom</source>
        <translation>滚动到底部</translation>
    </message>
    <message>
        <source>Sent Only</source>
        <translation>仅显示发送</translation>
    </message>
    <message>
        <source>Received Only</source>
        <translation>仅显示接收</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>接收</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Parse</source>
        <translation>解析</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>文本文件 (*.txt)</translation>
    </message>
    <message>
        <source>HTML Files (*.html)</source>
        <translation>HTML文件 (*.html)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>文件保存成功，是否打开文件所在的文件夹？</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>文件保存失败，请检查文件是否已打开或正被使用。</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>TORV Online Debugging Software</source>
        <translation>TORV在线调试软件</translation>
    </message>
    <message>
        <source>%1 V%2</source>
        <translation>%1 V%2</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>已连接</translation>
    </message>
    <message>
        <source>New Connection</source>
        <translation>新建连接</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>断开</translation>
    </message>
    <message>
        <source>SAMP INFO</source>
        <translation>采样信息</translation>
    </message>
    <message>
        <source>LINKS</source>
        <translation>软压板</translation>
    </message>
    <message>
        <source>PROT SET</source>
        <translation>定值整定</translation>
    </message>
    <message>
        <source>BO TEST</source>
        <translation>开出传动</translation>
    </message>
    <message>
        <source>BI DISPLAY</source>
        <translation>开入显示</translation>
    </message>
    <message>
        <source>RECORDS</source>
        <translation>事件记录</translation>
    </message>
    <message>
        <source>DFR</source>
        <translation>故障录波</translation>
    </message>
    <message>
        <source>UDP Messages</source>
        <translation>UDP报文</translation>
    </message>
    <message>
        <source>TCP Messages</source>
        <translation>TCP报文</translation>
    </message>
    <message>
        <source>USB Messages</source>
        <translation>USB报文</translation>
    </message>
    <message>
        <source>ASDU Parser</source>
        <translation>ASDU解析</translation>
    </message>
    <message>
        <source>Log Viewer</source>
        <translation>日志查看</translation>
    </message>
    <message>
        <source>Close Dock</source>
        <translation>关闭停靠窗口</translation>
    </message>
    <message>
        <source>Port listening error. Please check if port 1048 is already in use.</source>
        <translation>端口监听错误，请检查端口1048是否已被占用。</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>正在重新连接...</translation>
    </message>
    <message>
        <source>Device Model</source>
        <translation>装置型号</translation>
    </message>
    <message>
        <source>Program Version</source>
        <translation>程序版本</translation>
    </message>
    <message>
        <source>Loading configurations...</source>
        <translation>正在加载配置...</translation>
    </message>
    <message>
        <source>The device is not connected. An automatic reconnection will be attempted. Do you want to continue?</source>
        <translation>装置未连接，将尝试自动重新连接。是否继续？</translation>
    </message>
    <message>
        <source>Restarting...</source>
        <translation>正在重启...</translation>
    </message>
    <message>
        <source>Time synchronization successful</source>
        <translation>对时成功</translation>
    </message>
    <message>
        <source>Time Synchronization</source>
        <translation>对时</translation>
    </message>
    <message>
        <source>Executing...</source>
        <translation>正在执行...</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>装置复归</translation>
    </message>
    <message>
        <source>Reset operation successful</source>
        <translation>复归成功</translation>
    </message>
    <message>
        <source>Operation Failed</source>
        <translation>操作失败</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>恢复出厂设置</translation>
    </message>
    <message>
        <source>Factory Reset operation successful</source>
        <translation>恢复出厂设置成功</translation>
    </message>
    <message>
        <source>Failed to open the serial port. Please check if it is already in use.</source>
        <translation>串口打开失败，请检查串口是否已被占用。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Failed to open the Excel file. Please check if it is being used by another program.
File: %1</source>
        <translation>无法打开Excel文件，请检查文件是否被其他程序占用。
文件：%1</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>尚未连接装置，请先连接。</translation>
    </message>
    <message>
        <source>Device(&amp;D)</source>
        <translation>装置(&amp;D)</translation>
    </message>
    <message>
        <source>Close Connection</source>
        <translation>关闭连接</translation>
    </message>
    <message>
        <source>Tool(&amp;T)</source>
        <translation>工具(&amp;T)</translation>
    </message>
    <message>
        <source>Label Maker</source>
        <translation>标签制作</translation>
    </message>
    <message>
        <source>Device Upgrade</source>
        <translation>装置升级</translation>
    </message>
    <message>
        <source>Restore Factory Settings</source>
        <translation>恢复出厂设置</translation>
    </message>
    <message>
        <source>Communication(&amp;C)</source>
        <translation>通信(&amp;C)</translation>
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
        <translation>语言(&amp;L)</translation>
    </message>
    <message>
        <source>Font(&amp;F)</source>
        <translation>字体(&amp;F)</translation>
    </message>
    <message>
        <source>Font Family</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>字号</translation>
    </message>
    <message>
        <source>Help(&amp;H)</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>用户手册</translation>
    </message>
    <message>
        <source>View Log</source>
        <translation>查看日志</translation>
    </message>
    <message>
        <source>Microsoft YaHei UI</source>
        <translation>微软雅黑</translation>
    </message>
    <message>
        <source>SimSun</source>
        <translation>宋体</translation>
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
        <translation>需要重启</translation>
    </message>
    <message>
        <source>The language settings will take effect after restart. Restart now?</source>
        <translation>语言设置将在重启后生效，是否立即重启？</translation>
    </message>
    <message>
        <source>The font settings will take effect after restart. Restart now?</source>
        <translation>字体设置将在重启后生效，是否立即重启？</translation>
    </message>
    <message>
        <source>The font size will take effect after restart. Restart now?</source>
        <translation>字号设置将在重启后生效，是否立即重启？</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>文件未找到</translation>
    </message>
    <message>
        <source>Manual file not found at: %1</source>
        <translation>未找到用户手册：%1</translation>
    </message>
    <message>
        <source>Identification</source>
        <translation>设备识别</translation>
    </message>
    <message>
        <source>The device did not answer the identification request within %1 s. The connection has been closed; connect again to retry.</source>
        <translation>设备在 %1 秒内未响应识别请求。连接已关闭，请重新连接后再试。</translation>
    </message>
    <message>
        <source>the identification request</source>
        <translation>识别请求</translation>
    </message>
    <message>
        <source>The connection has been closed; connect again to retry.</source>
        <translation>连接已关闭，请重新连接后再试。</translation>
    </message>
    <message>
        <source>Configuration incomplete</source>
        <translation>配置不完整</translation>
    </message>
    <message>
        <source>The device did not answer these reads of its configuration: %1.
Their names, units and factors come from the template workbook, or are missing where it has none.
Read the configuration again (Device &gt; Read Configuration) once the device answers.</source>
        <translation>装置未应答以下配置读取：%1。
这些表格的名称、单位和系数来自模板工作簿，工作簿中没有的则缺失。
装置恢复应答后，请重新读取配置（装置 &gt; 读取配置）。</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>Read Again</source>
        <translation>重新读取</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>the reset</source>
        <translation>装置复归</translation>
    </message>
    <message>
        <source>the factory reset</source>
        <translation>恢复出厂设置</translation>
    </message>
    <message>
        <source>The device may have reset: check that it runs before trying again.</source>
        <translation>装置可能已复归：请确认其运行正常后再试。</translation>
    </message>
    <message>
        <source>The device may have restored its factory settings: read its settings to see what it holds.</source>
        <translation>装置可能已恢复出厂设置：请读取定值查看装置中的内容。</translation>
    </message>
    <message>
        <source>Read Configuration</source>
        <translation>读取配置</translation>
    </message>
    <message>
        <source>Manual Not Opened</source>
        <translation>未能打开用户手册</translation>
    </message>
    <message>
        <source>No program for PDF files could open the manual. It is the file:
%1</source>
        <translation>没有可以打开 PDF 文件的程序，用户手册未能打开。手册文件为：
%1</translation>
    </message>
</context>
<context>
    <name>NoAnswer</name>
    <message>
        <source>No answer</source>
        <translation>无应答</translation>
    </message>
    <message>
        <source>No answer to %1 within %2 s.</source>
        <translation>在 %2 秒内未收到%1的应答。</translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source>Please enter the operation confirm code</source>
        <translation>请输入操作确认码</translation>
    </message>
    <message>
        <source>The operation confirm code is 74</source>
        <translation>操作确认码为74</translation>
    </message>
    <message>
        <source>The operation confirm code is %1</source>
        <translation>操作确认码为%1</translation>
    </message>
    <message>
        <source>Please enter the password</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Code Verification</source>
        <translation>密码校验</translation>
    </message>
    <message>
        <source>Incorrect code, please try again!</source>
        <translation>密码错误，请重新输入！</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Enter Setting Group</source>
        <translation>选择定值区</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>定值区：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>投入</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>RMS</source>
        <translation>有效值</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>相位</translation>
    </message>
    <message>
        <source>Instant Value</source>
        <translation>瞬时值</translation>
    </message>
    <message>
        <source>1st Harmonic</source>
        <translation>基波</translation>
    </message>
    <message>
        <source>2nd Harmonic</source>
        <translation>2次谐波</translation>
    </message>
    <message>
        <source>3rd Harmonic</source>
        <translation>3次谐波</translation>
    </message>
    <message>
        <source>4th Harmonic</source>
        <translation>4次谐波</translation>
    </message>
    <message>
        <source>5th Harmonic</source>
        <translation>5次谐波</translation>
    </message>
    <message>
        <source>6th Harmonic</source>
        <translation>6次谐波</translation>
    </message>
    <message>
        <source>7th Harmonic</source>
        <translation>7次谐波</translation>
    </message>
    <message>
        <source>8th Harmonic</source>
        <translation>8次谐波</translation>
    </message>
    <message>
        <source>9th Harmonic</source>
        <translation>9次谐波</translation>
    </message>
    <message>
        <source>Raw Value</source>
        <translation>原始值</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Unsupported Format</source>
        <translation>不支持的格式</translation>
    </message>
    <message>
        <source>Only PNG and JPG supported.</source>
        <translation>仅支持PNG和JPG格式。</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>文件保存失败，请检查文件是否已打开或正被使用。</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>文件保存成功，是否打开文件所在的文件夹？</translation>
    </message>
    <message>
        <source>The image is too large to be made: the recording has too many rows for one picture.</source>
        <translation>图像过大，无法生成：该录波的行数过多，无法放入一张图片。</translation>
    </message>
</context>
<context>
    <name>RecordingLoader</name>
    <message>
        <source>%1 cannot be shown: the memory it needs is not available.</source>
        <translation>无法显示 %1：所需内存不足。</translation>
    </message>
    <message>
        <source>%1 cannot be shown: preparing it for the viewer needs about %2 MiB of memory, which is not available.</source>
        <translation>无法显示 %1：为查看器准备该录波需要约 %2 MiB 内存，当前内存不足。</translation>
    </message>
    <message>
        <source>%1 cannot be shown: preparing it for the viewer needs about %2 MiB of memory; %3 MiB are available.</source>
        <translation>无法显示 %1：为查看器准备该录波需要约 %2 MiB 内存；当前可用 %3 MiB。</translation>
    </message>
</context>
<context>
    <name>ReorderListDialog</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>ReportGroupModel</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Absolute Time</source>
        <translation>绝对时间</translation>
    </message>
    <message>
        <source>Relative Time</source>
        <translation>相对时间</translation>
    </message>
    <message>
        <source>Action Value</source>
        <translation>动作值</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>相别</translation>
    </message>
</context>
<context>
    <name>ReportViewWidget</name>
    <message>
        <source>RECORDS</source>
        <translation>事件记录</translation>
    </message>
    <message>
        <source>TRIP RPT</source>
        <translation>跳闸报告</translation>
    </message>
    <message>
        <source>SUPERV RPT</source>
        <translation>自检报告</translation>
    </message>
    <message>
        <source>SOE RPT</source>
        <translation>SOE报告</translation>
    </message>
    <message>
        <source>OPR RCD</source>
        <translation>操作记录</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>尚未连接装置，请先连接。</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>正在上传...</translation>
    </message>
    <message>
        <source>There is no data on the current page</source>
        <translation>当前页没有数据</translation>
    </message>
    <message>
        <source>CLR RPT</source>
        <translation>清除报告</translation>
    </message>
    <message>
        <source>Do you want to clear all category event reports? (including trip report, supervising report, SOE report, operation record)</source>
        <translation>是否清除所有类别的事件报告？（包括跳闸报告、自检报告、SOE报告、操作记录）</translation>
    </message>
    <message>
        <source>Clearing...</source>
        <translation>正在清除...</translation>
    </message>
    <message>
        <source>Clear Successful.</source>
        <translation>清除成功。</translation>
    </message>
    <message>
        <source>Clear Failed.</source>
        <translation>清除失败。</translation>
    </message>
    <message>
        <source>Occurred</source>
        <translation>动作</translation>
    </message>
    <message>
        <source>Disappeared</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>保存Excel文件</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Excel文件 (*.xlsx)</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>文件保存成功，是否打开文件所在的文件夹？</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>文件保存失败，请检查文件是否已打开或正被使用。</translation>
    </message>
    <message>
        <source>The device may have cleared its reports: upload them to see what it holds.</source>
        <translation>装置可能已清除报告：请上传以查看装置中的报告。</translation>
    </message>
    <message>
        <source>the clear of all reports</source>
        <translation>清除全部报告</translation>
    </message>
    <message>
        <source>The table is empty because no answer came, not because the device has no reports on this page.</source>
        <translation>表格为空是因为未收到应答，而不是装置在此页没有报告。</translation>
    </message>
    <message>
        <source>the report page selection</source>
        <translation>报告页选择</translation>
    </message>
    <message>
        <source>the report read</source>
        <translation>报告读取</translation>
    </message>
</context>
<context>
    <name>SettingHexEdit</name>
    <message>
        <source>A control word takes up to %1 hex digits (0-9, A-F). Enter a value in %2.</source>
        <translation>控制字最多 %1 位十六进制数字（0-9、A-F）。请输入 %2 范围内的值。</translation>
    </message>
</context>
<context>
    <name>SettingItemDelegate</name>
    <message>
        <source>&quot;%1&quot; is not a number. Enter a number in %2.</source>
        <translation>“%1”不是数字。请输入 %2 范围内的数字。</translation>
    </message>
</context>
<context>
    <name>SettingViewWidget</name>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Control Word</source>
        <translation>控制字</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Active Group:</source>
        <translation>当前定值区：</translation>
    </message>
    <message>
        <source>Upload Active Group</source>
        <translation>召唤当前定值区</translation>
    </message>
    <message>
        <source>Switch Active Group</source>
        <translation>切换定值区</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>定值区：</translation>
    </message>
    <message>
        <source>BI Control Word</source>
        <translation>开入控制字</translation>
    </message>
    <message>
        <source>BO Control Word</source>
        <translation>开出控制字</translation>
    </message>
    <message>
        <source>LED Control Word</source>
        <translation>信号灯控制字</translation>
    </message>
    <message>
        <source>FUNC Control Word</source>
        <translation>功能控制字</translation>
    </message>
    <message>
        <source>COMM Control Word</source>
        <translation>通信控制字</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>当前值</translation>
    </message>
    <message>
        <source>New Value</source>
        <translation>新值</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Precision</source>
        <translation>精度</translation>
    </message>
    <message>
        <source>Value Range</source>
        <translation>整定范围</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>正在上传...</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>正在下载...</translation>
    </message>
    <message>
        <source>Restarting...</source>
        <translation>正在重启...</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>尚未连接装置，请先连接。</translation>
    </message>
    <message>
        <source>Upload successful</source>
        <translation>上传成功</translation>
    </message>
    <message>
        <source>Upload Successful</source>
        <translation>上传成功</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>There are invalid new settings in the table. Please re-enter.</source>
        <translation>表中存在无效的新定值，请重新输入。</translation>
    </message>
    <message>
        <source>Download successful</source>
        <translation>下载成功</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>下载失败</translation>
    </message>
    <message>
        <source>Failed to switch the active group, which has not been set before.</source>
        <translation>切换定值区失败，该定值区尚未整定。</translation>
    </message>
    <message>
        <source>Switch active group successful</source>
        <translation>切换定值区成功</translation>
    </message>
    <message>
        <source>The number of control words does not match.</source>
        <translation>控制字数量不匹配。</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄</translation>
    </message>
    <message>
        <source>The new settings have been modified. Please download them before saving.</source>
        <translation>新定值已修改，请先下载后再保存。</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>保存Excel文件</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Excel文件 (*.xlsx)</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>文件保存成功，是否打开文件所在的文件夹？</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>文件保存失败，请检查文件是否已打开或正被使用。</translation>
    </message>
    <message>
        <source>Open Excel File</source>
        <translation>打开Excel文件</translation>
    </message>
    <message>
        <source>Failed to open the file. Please check if the file is currently open or in use.</source>
        <translation>文件打开失败，请检查文件是否已打开或正被使用。</translation>
    </message>
    <message>
        <source>Setting names do not match.</source>
        <translation>定值名称不匹配。</translation>
    </message>
    <message>
        <source>Open success.</source>
        <translation>打开成功。</translation>
    </message>
    <message>
        <source>The table holds %1 settings; at most 255 can be written in one frame.</source>
        <translation>表中有 %1 个定值；一帧最多只能写入 255 个。</translation>
    </message>
    <message>
        <source>Setting %1 has the entry number %2; only entries up to 255 can be written.</source>
        <translation>定值 %1 的条目号为 %2；只能写入条目号不大于 255 的定值。</translation>
    </message>
    <message>
        <source>The new value of %1 is not a number.</source>
        <translation>%1 的新值不是数字。</translation>
    </message>
    <message>
        <source>The device reported a value width of %1 bytes; only 1 to 4 bytes can be written.</source>
        <translation>装置报告的数值宽度为 %1 字节；只能写入 1 到 4 字节。</translation>
    </message>
    <message>
        <source>The new value of %1 does not fit in the %2 bytes the device takes.</source>
        <translation>%1 的新值超出装置所用的 %2 字节。</translation>
    </message>
    <message>
        <source>This table belongs to setting group %1, but a download can write only to groups 0 to %2. Nothing was sent.</source>
        <translation>此表属于定值组 %1，但下载只能写入 0 到 %2 组。未发送任何数据。</translation>
    </message>
    <message>
        <source>the setting group selection</source>
        <translation>定值区选择</translation>
    </message>
    <message>
        <source>the setting names read</source>
        <translation>定值名称读取</translation>
    </message>
    <message>
        <source>the setting units read</source>
        <translation>定值单位读取</translation>
    </message>
    <message>
        <source>the setting precisions read</source>
        <translation>定值精度读取</translation>
    </message>
    <message>
        <source>the setting ranges read</source>
        <translation>定值范围读取</translation>
    </message>
    <message>
        <source>the setting values read</source>
        <translation>定值读取</translation>
    </message>
    <message>
        <source>the setting check</source>
        <translation>定值校验</translation>
    </message>
    <message>
        <source>the setting execute</source>
        <translation>定值执行</translation>
    </message>
    <message>
        <source>the active group read</source>
        <translation>当前定值区读取</translation>
    </message>
    <message>
        <source>the active group switch</source>
        <translation>定值区切换</translation>
    </message>
    <message>
        <source>The settings were not read; the table stays empty.</source>
        <translation>未读到定值，表格保持为空。</translation>
    </message>
    <message>
        <source>Nothing was written; the edits stay in the table for another attempt.</source>
        <translation>未写入任何定值，修改保留在表格中以便重试。</translation>
    </message>
    <message>
        <source>The device may have taken the settings: upload them to see what it holds.</source>
        <translation>装置可能已接受定值：请上传以查看装置中的定值。</translation>
    </message>
    <message>
        <source>The active group was not read.</source>
        <translation>未读到当前定值区。</translation>
    </message>
    <message>
        <source>The device may have switched the group: upload the active group to see which it uses.</source>
        <translation>装置可能已切换定值区：请召唤当前定值区查看。</translation>
    </message>
    <message>
        <source>Open success. Red values, which the device would refuse: %1. Download stops until they are corrected.</source>
        <translation>打开成功。红色的值（装置会拒收）：%1 个。改正之前无法下载。</translation>
    </message>
    <message>
        <source>1 changed value has not been downloaded. Discard it and upload the settings from the device?</source>
        <translation>有 1 个修改的值尚未下载。是否放弃该修改并从装置上传定值？</translation>
    </message>
    <message>
        <source>%1 changed values have not been downloaded. Discard them and upload the settings from the device?</source>
        <translation>有 %1 个修改的值尚未下载。是否放弃这些修改并从装置上传定值？</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>保留</translation>
    </message>
    <message>
        <source>The table holds no settings to download: upload them first. Nothing was sent.</source>
        <translation>表中没有可下载的定值：请先上传定值。未发送任何内容。</translation>
    </message>
    <message>
        <source>Opening the workbook...</source>
        <translation>正在打开工作簿...</translation>
    </message>
    <message>
        <source>The workbook holds more cells than a setting workbook can (%1 at most), so it was not opened.</source>
        <translation>该工作簿的单元格数超过定值工作簿所能容纳的数量（最多 %1 个），未打开。</translation>
    </message>
</context>
<context>
    <name>SettingsGroupModel</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>当前值</translation>
    </message>
    <message>
        <source>New Value</source>
        <translation>新值</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Precision</source>
        <translation>精度</translation>
    </message>
    <message>
        <source>Value Range</source>
        <translation>整定范围</translation>
    </message>
    <message>
        <source>The device cannot hold %1. The nearest value it can hold is %2.</source>
        <translation>装置无法保存 %1。装置可保存的最接近的值为 %2。</translation>
    </message>
</context>
<context>
    <name>SettingsWidget</name>
    <message>
        <source>PROT SET</source>
        <translation>定值整定</translation>
    </message>
    <message>
        <source>DEV SET</source>
        <translation>装置参数</translation>
    </message>
    <message>
        <source>SYS SET</source>
        <translation>设备参数</translation>
    </message>
    <message>
        <source>LED SET</source>
        <translation>信号灯</translation>
    </message>
    <message>
        <source>FACTORY</source>
        <translation>出厂设置</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>SrecFile</name>
    <message>
        <source>the record does not start with an upper-case &apos;S&apos;</source>
        <translation>记录不是以大写字母“S”开头</translation>
    </message>
    <message>
        <source>the record type is not a digit</source>
        <translation>记录类型不是数字</translation>
    </message>
    <message>
        <source>character %1 is not a hex digit</source>
        <translation>第 %1 个字符不是十六进制数字</translation>
    </message>
    <message>
        <source>odd number of hex digits</source>
        <translation>十六进制数字个数为奇数</translation>
    </message>
    <message>
        <source>the record is too short</source>
        <translation>记录太短</translation>
    </message>
    <message>
        <source>the count says %1 bytes, the record holds %2</source>
        <translation>长度字段为 %1 字节，记录实际有 %2 字节</translation>
    </message>
    <message>
        <source>checksum %1 should be %2</source>
        <translation>校验和 %1 应为 %2</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>第 %1 行：%2</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>文件不存在。</translation>
    </message>
    <message>
        <source>The file cannot be read: %1</source>
        <translation>无法读取文件：%1</translation>
    </message>
    <message>
        <source>more than %1 records; the line count is 16 bits</source>
        <translation>记录超过 %1 条；行数只有 16 位</translation>
    </message>
    <message>
        <source>The file holds no records.</source>
        <translation>文件中没有记录。</translation>
    </message>
    <message>
        <source>the line is longer than any record (%1 characters at most)</source>
        <translation>该行比任何记录都长（最多 %1 个字符）</translation>
    </message>
</context>
<context>
    <name>StatusGroupModel</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Operate</source>
        <translation>操作</translation>
    </message>
</context>
<context>
    <name>TableExportDialog</name>
    <message>
        <source>Save Excel File</source>
        <translation>保存Excel文件</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Excel文件 (*.xlsx)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>文件保存成功，是否打开文件所在的文件夹？</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>文件保存失败，请检查文件是否已打开或正被使用。</translation>
    </message>
</context>
<context>
    <name>UdpDeviceFinderWidget</name>
    <message>
        <source>Device Discovery Tool</source>
        <translation>装置搜索工具</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>Device Information</source>
        <translation>装置信息</translation>
    </message>
    <message>
        <source>Waiting for device information...</source>
        <translation>正在等待装置信息...</translation>
    </message>
    <message>
        <source>Device Model</source>
        <translation>装置型号</translation>
    </message>
    <message>
        <source>Program Version</source>
        <translation>程序版本</translation>
    </message>
    <message>
        <source>Sending UDP broadcast, waiting for devices to connect...</source>
        <translation>正在发送UDP广播，等待装置连接...</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Port listening error. Please check if port 1048 is already in use.</source>
        <translation>端口监听错误，请检查端口1048是否已被占用。</translation>
    </message>
    <message>
        <source>Finding devices... %1 s remaining</source>
        <translation>正在搜索装置... 剩余%1秒</translation>
    </message>
    <message>
        <source>Device search stopped.</source>
        <translation>装置搜索已停止。</translation>
    </message>
    <message>
        <source>Closing the window will stop searching for devices. Do you want to continue?</source>
        <translation>关闭窗口将停止搜索装置，是否继续？</translation>
    </message>
</context>
<context>
    <name>ViewerLibrary</name>
    <message>
        <source>it is no viewer library</source>
        <translation>它不是波形查看器库</translation>
    </message>
    <message>
        <source>Recordings cannot be shown: the library %1 did not load (%2).</source>
        <translation>无法显示录波：库 %1 未能加载（%2）。</translation>
    </message>
</context>
<context>
    <name>WorkbookLibrary</name>
    <message>
        <source>it is no workbook library</source>
        <translation>它不是工作簿库</translation>
    </message>
    <message>
        <source>Workbooks cannot be written or read: the library %1 did not load (%2).</source>
        <translation>无法写入或读取工作簿：库 %1 未能加载（%2）。</translation>
    </message>
</context>
<context>
    <name>YaBanViewWidget</name>
    <message>
        <source>LINKS</source>
        <translation>软压板</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>正在上传...</translation>
    </message>
    <message>
        <source>Executing...</source>
        <translation>正在执行...</translation>
    </message>
    <message>
        <source>LINK MODIFY OK</source>
        <translation>压板修改成功</translation>
    </message>
    <message>
        <source>Operation Failed</source>
        <translation>操作失败</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>尚未连接装置，请先连接。</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>保存Excel文件</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Excel文件 (*.xlsx)</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>文件保存成功，是否打开文件所在的文件夹？</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>文件保存失败，请检查文件是否已打开或正被使用。</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>投入</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>The soft straps were not read; the table stays empty.</source>
        <translation>未读到软压板，表格保持为空。</translation>
    </message>
    <message>
        <source>The device may have switched the strap: the table is read again when it answers.</source>
        <translation>装置可能已投退压板：收到应答后将重新读取表格。</translation>
    </message>
    <message>
        <source>the soft-strap names read</source>
        <translation>软压板名称读取</translation>
    </message>
    <message>
        <source>the soft-strap values read</source>
        <translation>软压板状态读取</translation>
    </message>
    <message>
        <source>the soft-strap switch</source>
        <translation>软压板投退</translation>
    </message>
</context>
</TS>
